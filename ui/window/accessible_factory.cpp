// Interfaces for assistive technology of the window's own controls, made on Qt's request.
#include "ui/window/accessible_factory.h"

#include <QAccessibleWidget>
#include <QLabel>
#include <QToolButton>

#include "ui/board/board_accessible.h"
#include "ui/board/board_view.h"
#include "ui/board/moves_panel.h"
#include "ui/board/moves_panel_accessible.h"
#include "ui/controls/button_grid.h"
#include "ui/controls/button_grid_accessible.h"
#include "ui/controls/event_label.h"
#include "ui/controls/pressable_accessible.h"
#include "ui/controls/text_accessible.h"
#include "ui/help/help_window.h"
#include "ui/records/record_notice.h"

namespace bt {

namespace {

QAccessibleInterface* labelInterface(QLabel* label, QAccessible::Role role) {
    return new TextAccessible(label, role, [label] { return label->text(); });
}

// Qt asks once per class of the object's hierarchy, the most derived first; nullptr passes the
// question on to the next class and at last to Qt's own interfaces.
QAccessibleInterface* makeInterface(const QString& className, QObject* object) {
    auto* w = qobject_cast<QWidget*>(object);
    if (w == nullptr) return nullptr;
    const QString name = w->objectName();
    if (className == QLatin1String("bt::MainWindow"))
        return new QAccessibleWidget(w, QAccessible::Window);
    if (className == QLatin1String("bt::ButtonGrid"))
        return new ButtonGridAccessible(static_cast<ButtonGrid*>(w));
    if (className == QLatin1String("bt::BoardView"))
        return new BoardAccessible(static_cast<BoardView*>(w));
    if (className == QLatin1String("bt::MovesPanel"))
        return new MovesPanelAccessible(static_cast<MovesPanel*>(w));
    if (className == QLatin1String("bt::RecordNotice"))
        return labelInterface(static_cast<QLabel*>(w), QAccessible::Notification);
    if (className == QLatin1String("bt::HelpPageView")) {
        auto* page = static_cast<HelpPageView*>(w);
        return new TextAccessible(page, QAccessible::Document, [page] { return page->text(); });
    }
    // The icons and the link act on a click; the logo is a picture only.
    if (className == QLatin1String("bt::EventLabel") && name != QLatin1String("lumdata")) {
        auto* label = static_cast<EventLabel*>(w);
        return new PressableAccessible(label, [label] { label->activate(); });
    }
    if (className == QLatin1String("QLabel") && name == QLatin1String("msglabel"))
        return labelInterface(static_cast<QLabel*>(w), QAccessible::StatusBar);
    return nullptr;
}

}  // namespace

void installAccessibleFactory() {
    static const bool installed = [] {
        QAccessible::installFactory(makeInterface);
        return true;
    }();
    (void)installed;
}

// Qt's own buttons are answered by Qt's factory before any other is asked, and Qt may have made
// their interfaces already: each is taken out of Qt's cache and replaced.
void replaceModalButtonInterfaces(QWidget& form) {
    for (const char* opensWindow : {"helpBtn", "statBtn"}) {
        auto* button = form.findChild<QToolButton*>(QString::fromLatin1(opensWindow));
        if (button == nullptr) continue;
        if (QAccessibleInterface* qts = QAccessible::queryAccessibleInterface(button))
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(qts));
        QAccessible::registerAccessibleInterface(
            new PressableAccessible(button, [button] { button->click(); }));
    }
}

}  // namespace bt
