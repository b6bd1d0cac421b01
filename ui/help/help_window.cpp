// The help window's layout, page turning and page drawing.
#include "ui/help/help_window.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QToolButton>
#include <algorithm>

#include "ui/controls/text_accessible.h"
#include "ui/help/help_render.h"
#include "ui/help/help_store.h"
#include "ui/help/line_scramble.h"
#include "ui/paint/device_pixels.h"

namespace bt {

namespace {

// Shows the lines of a HelpLineStore in a fixed-size dialog, 25 to a page. openHelp goes back to
// page 1, counts the pages, draws and then blocks in exec. Keys, the first-page button, the mouse
// on the page number and its repeat timer all end in stepPage or firstPage, which clear the page,
// update the number and call drawPage. Drawing goes into the image held by HelpPageView, and its
// paintEvent copies that to the screen; drawPage also hands the view the plain text for assistive
// technology.
constexpr int linesPerPage = 25;
constexpr int boxWidth = 800;
constexpr int boxHeight = 610;

QFont arialFont(int pixelSize, bool bold) {
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

const HelpLineStore& shippedStore() {
    // Made on first use and kept until the program ends, so it outlives the windows that refer to
    // it.
    static const ShippedHelpStore store;
    return store;
}

QLabel* makeLabel(QWidget* parent, const QString& text, const QRect& geometry) {
    auto* label = new QLabel(text, parent);
    label->setGeometry(geometry);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// A help line as it reads: the mark-up's escapes left out, a tab stop as a tab.
QString plainHelpLine(std::string_view stored) {
    const std::string text = descramble(stored);
    QString plain;
    bool escape = false;
    for (const char ch : text) {
        if (escape) {
            // Only the tab escape leaves a trace in the text: "\FKey\N\Tmove" reads as "Key", a
            // tab and "move".
            if (ch == 'T' || ch == 't') plain += u'\t';
            escape = false;
        } else if (ch == '\\') {
            escape = true;
        } else {
            plain += QChar::fromLatin1(ch);
        }
    }
    // Tabs at either end go as well, so a line that starts with a tab stop reads without it.
    return plain.trimmed();
}

}  // namespace

HelpPageView::HelpPageView(QWidget* parent)
    : QWidget(parent),
      image(backingImage(QSize(boxWidth, boxHeight), renderScale(devicePixelRatioF()))) {
    image.fill(pageColor);
    // Qt no longer erases the background before painting, so the image has to cover the area; that
    // is why it is filled from the start.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void HelpPageView::paintEvent(QPaintEvent* event) {
    const int scale = renderScale(devicePixelRatioF());
    // The new image is blank, so the owner draws the page into it before it is copied below. The
    // event may cover only part of the view, hence the extra update for the rest.
    if (scale != scaleOf(image)) {
        image = backingImage(QSize(boxWidth, boxHeight), scale);
        image.fill(pageColor);
        if (onRescaled) onRescaled();
        update();
    }
    QPainter painter(this);
    drawBacking(painter, image, event->rect(), devicePixelRatioF());
}

HelpWindow::HelpWindow(QWidget* parent) : HelpWindow(shippedStore(), parent) {}

// The store is held by reference and must outlive the window.
HelpWindow::HelpWindow(const HelpLineStore& store, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      store(store) {
    setWindowTitle(QStringLiteral("bricktowers help"));
    setFixedSize(818, 677);
    setFont(arialFont(13, false));

    subtitle = makeLabel(this, QString(), QRect(8, 8, 577, 33));
    subtitle->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    subtitle->setFont(arialFont(19, false));
    subtitle->setIndent(4);
    QPalette titlePalette = subtitle->palette();
    titlePalette.setColor(QPalette::WindowText, QColor(0, 0, 128));
    subtitle->setPalette(titlePalette);

    pageCaption = makeLabel(this, QStringLiteral("page"), QRect(608, 16, 28, 16));
    upCaption = makeLabel(this, QStringLiteral("UP"), QRect(664, 8, 18, 16));
    downCaption = makeLabel(this, QStringLiteral("DOWN"), QRect(640, 24, 41, 16));

    firstPageButton = new QToolButton(this);
    firstPageButton->setText(QStringLiteral("1"));
    firstPageButton->setGeometry(704, 8, 33, 30);
    firstPageButton->setFont(arialFont(16, true));
    // The button never takes the keyboard focus, so the page keys go on reaching the window.
    firstPageButton->setFocusPolicy(Qt::NoFocus);
    connect(firstPageButton, &QToolButton::clicked, this, &HelpWindow::onFirstPageClicked);

    pageNumberDisplay = makeLabel(this, QStringLiteral("1"), QRect(744, 8, 57, 28));
    pageNumberDisplay->setAlignment(Qt::AlignCenter);
    pageNumberDisplay->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    pageNumberDisplay->setFont(arialFont(16, true));
    pageNumberDisplay->setAutoFillBackground(true);
    // A plain label has no signals for press and release, so the window catches them in
    // eventFilter.
    pageNumberDisplay->installEventFilter(this);

    pageView = new HelpPageView(this);
    pageView->setGeometry(8, 56, boxWidth, boxHeight);
    pageView->setAccessibleName(QStringLiteral("help page"));
    pageView->onRescaled = [this] { redrawPage(); };

    pageTimer = new QTimer(this);
    pageTimer->setInterval(1000);
    connect(pageTimer, &QTimer::timeout, this, &HelpWindow::onPageTimer);
}

int HelpWindow::pagesFor(int lineCount) {
    // Rounds up: 25 lines make one page, 26 make two. An empty store still has one page, and the
    // limit of 255 keeps the count within the uint8_t it is stored in.
    return std::clamp((lineCount + linesPerPage - 1) / linesPerPage, 1, 255);
}

void HelpWindow::openHelp(QWidget* mainWindow) {
    if (mainWindow != nullptr) move(mainWindow->pos() + QPoint(20, 20));
    pageNr = 1;
    QPalette palette = pageNumberDisplay->palette();
    palette.setColor(QPalette::Window, pageColor);
    pageNumberDisplay->setPalette(palette);
    showPageNr();
    pageCount = static_cast<uint8_t>(pagesFor(store.lineCount()));
    redrawPage();
    exec();
    // The window can close while the mouse button is still held on the page number, and the timer
    // must not go on turning pages then.
    pageTimer->stop();
}

void HelpWindow::showPageNr() {
    pageNumberDisplay->setText(QString::number(pageNr));
}

void HelpWindow::redrawPage() {
    QImage& canvas = pageView->canvas();
    const int w = boxWidth;
    const int h = boxHeight;
    {
        // This painter must end with its block, because drawPage opens another on the same image
        // and an image takes only one at a time.
        QPainter painter(&canvas);
        painter.fillRect(0, 0, w, h, pageColor);
        // A sunken frame three pixels wide; each side is one MoveTo/LineTo stroke, end point out.
        const QColor lightGrey(240, 240, 240);
        // Each corner pixel belongs to one side only. For c = 0 the top covers x 1 to 799, the
        // left y 0 to 608, the bottom x 0 to 798 and the right y 1 to 609.
        for (int c = 0; c < 3; ++c) {
            painter.fillRect(c + 1, c, w - 1 - 2 * c, 1, Qt::black);          // top, right to left
            painter.fillRect(c, c, 1, h - 1 - 2 * c, Qt::black);              // left, downwards
            painter.fillRect(c, h - 1 - c, w - 1 - 2 * c, 1, lightGrey);      // bottom
            painter.fillRect(w - 1 - c, c + 1, 1, h - 1 - 2 * c, lightGrey);  // right, upwards
        }
    }
    drawPage();
}

void HelpPageView::setText(const QString& text) {
    // The change event carries both texts, so the old one is saved first; a client that asks the
    // view during the event already gets the new one.
    const QString before = text_;
    text_ = text;
    tellTextChanged(this, before, text_);
}

void HelpWindow::clearPage() {
    QImage& canvas = pageView->canvas();
    {
        QPainter painter(&canvas);
        // Starts 5 pixels in, so the 3-pixel frame survives and turning a page need not redraw it.
        painter.fillRect(5, 5, boxWidth - 10, boxHeight - 10, pageColor);
    }
    pageView->update();
}

void HelpWindow::drawPage() {
    QStringList lines;
    {
        QPainter painter(&pageView->canvas());
        HelpLineRenderer renderer(painter, subtitle);
        const int first = (pageNr - 1) * linesPerPage;
        for (lineNr = 0; lineNr < linesPerPage && first + lineNr < store.lineCount(); ++lineNr) {
            renderer.renderLine(store.line(first + lineNr), lineNr);
            if (lineNr > 0) lines << plainHelpLine(store.line(first + lineNr));
        }
    }
    pageView->setText(lines.join(u'\n'));
    pageView->update();
}

void HelpWindow::stepPage(uint8_t dir) {
    // 1 is forward, 2 is back, and 0 repeats the last direction, which is how the timer carries
    // on. At either end the method returns before clearing, so the page stays as drawn.
    if (dir != 0) pageDir = dir;
    if (pageDir == 1 && pageNr < pageCount) {
        ++pageNr;
    } else if (pageDir == 2 && pageNr >= 2) {
        --pageNr;
    } else {
        return;
    }
    clearPage();
    showPageNr();
    drawPage();
}

void HelpWindow::firstPage() {
    clearPage();
    pageNr = 1;
    showPageNr();
    drawPage();
}

// Only Page Up, Page Down and Home turn pages; other keys leave the page as it is.
void HelpWindow::keyDown(int key) {
    switch (key) {
        case Qt::Key_PageUp:
            stepPage(2);
            break;
        case Qt::Key_PageDown:
            stepPage(1);
            break;
        case Qt::Key_Home:
            firstPage();
            break;
        default:
            break;
    }
}

void HelpWindow::keyTyped(int key) {
    if (key == 27) accept();
}

void HelpWindow::keyPressEvent(QKeyEvent* event) {
    keyDown(event->key());
    if (event->key() == Qt::Key_Escape) keyTyped(27);
    // The base class is not called, so QDialog's own handling of Enter and Escape does not apply;
    // Escape closes the window through keyTyped.
    event->accept();
}

bool HelpWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == pageNumberDisplay) {
        switch (event->type()) {
            case QEvent::MouseButtonPress:
            // Qt reports the second press of a fast pair as a double click; without this case that
            // press would turn no page.
            case QEvent::MouseButtonDblClick:
                onPageNumberPressed(static_cast<QMouseEvent*>(event)->button());
                return true;
            case QEvent::MouseButtonRelease:
                onPageNumberReleased();
                return true;
            default:
                break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void HelpWindow::onPageNumberPressed(Qt::MouseButton button) {
    // Turns one page at once, and the timer adds one each second while the button is held: 3.5
    // seconds turn up to four pages. Any button but the right one goes forward.
    stepPage(button == Qt::RightButton ? 2 : 1);
    pageTimer->start();
}

void HelpWindow::onPageNumberReleased() {
    pageTimer->stop();
}

void HelpWindow::onPageTimer() {
    stepPage(0);
}

void HelpWindow::onFirstPageClicked() {
    firstPage();
}

}  // namespace bt
