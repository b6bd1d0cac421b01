// The window as assistive technology reads it, through Qt's accessibility interfaces: roles,
// names, texts and states of the painted controls' parts, and presses.
#include <QAccessible>
#include <QDialog>

#include "window_rig.h"

namespace {

QStringList childNames(QAccessibleInterface* parent) {
    QStringList names;
    for (int i = 0; i < parent->childCount(); ++i)
        names << parent->child(i)->text(QAccessible::Name);
    return names;
}

}  // namespace

class AccessibleTest : public QObject {
    Q_OBJECT

  private slots:
    void partsAreChildren() {
        WindowRig rig;
        rig.show();
        QAccessibleInterface* form = QAccessible::queryAccessibleInterface(&rig.form);
        QCOMPARE(form->role(), QAccessible::Window);
        QAccessibleInterface* levels = QAccessible::queryAccessibleInterface(rig.levelButtons);
        QCOMPARE(levels->childCount(), 7);
        QAccessibleInterface* level1 = levels->child(0);
        QCOMPARE(level1->role(), QAccessible::RadioButton);
        QCOMPARE(level1->text(QAccessible::Name), QStringLiteral("level 1"));
        QVERIFY(level1->state().checked && level1->state().selected);
        QVERIFY(!levels->child(1)->state().checked);
        QCOMPARE(levels->indexOfChild(levels->child(3)), 3);
        QCOMPARE(childNames(QAccessible::queryAccessibleInterface(rig.modeButtons)),
                 (QStringList{"play", "replay", "search", "select"}));
        QAccessibleInterface* board = QAccessible::queryAccessibleInterface(rig.board);
        QCOMPARE(childNames(board),
                 (QStringList{"stack 1 (red): orange, yellow", "stack 2 (orange): red, yellow",
                              "stack 3 (yellow): red, orange"}));
        QAccessibleInterface* message = QAccessible::queryAccessibleInterface(rig.messageLabel);
        QVERIFY(message->textInterface() != nullptr);
        QCOMPARE(message->textInterface()->text(0, -1), rig.message());
        // The level buttons go grey with the select mode: their parts say so.
        QTest::mouseMove(rig.window(), QPoint(5, 5));
        rig.mode(bt::GameMode::play);
        QVERIFY(level1->state().disabled);
        makeMoves(rig.game(), 2);
        rig.movesPanel->showMoveList();
        QAccessibleInterface* moves = QAccessible::queryAccessibleInterface(rig.movesPanel);
        QCOMPARE(moves->childCount(), 2);
        QVERIFY(moves->child(0)->text(QAccessible::Name).startsWith(QStringLiteral("move 1: ")));
    }

    // A press returns before it acts, and is refused while a modal window is open.
    void pressesWaitForTheCallToReturn() {
        WindowRig rig;
        rig.show();
        QAccessibleInterface* levels = QAccessible::queryAccessibleInterface(rig.levelButtons);
        QAccessibleActionInterface* press = levels->child(2)->actionInterface();
        QVERIFY(press != nullptr);
        QDialog modal(&rig.form);
        modal.setWindowModality(Qt::ApplicationModal);
        modal.show();
        press->doAction(QAccessibleActionInterface::pressAction());
        QCoreApplication::processEvents();
        QCOMPARE(int(rig.game().level), 1);
        modal.hide();
        press->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(int(rig.game().level), 1);
        QCoreApplication::processEvents();
        QCOMPARE(int(rig.game().level), 3);
        QVERIFY(levels->child(2)->state().checked);
    }

    // What the keys do shows in the names and texts: the blocks lifted, a refusal.
    void keysShowInNamesAndTexts() {
        WindowRig rig;
        rig.show();
        QTest::mouseMove(rig.window(), QPoint(5, 5));  // the grid sees the pointer arrive
        rig.mode(bt::GameMode::play);
        QAccessibleInterface* board = QAccessible::queryAccessibleInterface(rig.board);
        rig.key(Qt::Key_1);
        rig.key(Qt::Key_1);
        QCOMPARE(board->child(0)->text(QAccessible::Name),
                 QStringLiteral("stack 1 (red): orange, yellow; lifted: orange, yellow"));
        QVERIFY(board->child(0)->state().selected);
        rig.key(Qt::Key_2);  // orange onto yellow: refused, the blocks go back
        QCOMPARE(board->child(0)->text(QAccessible::Name),
                 QStringLiteral("stack 1 (red): orange, yellow"));
        QAccessibleTextInterface* message =
            QAccessible::queryAccessibleInterface(rig.messageLabel)->textInterface();
        QCOMPARE(message->text(0, message->characterCount()),
                 QStringLiteral("lower block does not match the top of the destination"));
    }
};

QTEST_MAIN(AccessibleTest)
#include "accessible_test.moc"
