// The help window's layout, page turning and page drawing.
#include "ui/help/helpform.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QToolButton>
#include <algorithm>

#include "ui/device_pixels.h"
#include "ui/help/help_render.h"
#include "ui/help/help_store.h"

namespace bt {

namespace {

// The box size is in logical pixels and serves the canvas, the widget's geometry and the frame's
// coordinates alike, so the three stay in step.
constexpr int linesPerPage = 25;
constexpr int boxWidth = 800;
constexpr int boxHeight = 610;

QFont arialFont(int pixelSize, bool bold) {
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

// The store is built on the first call and lives until the program ends, so the reference a window
// keeps to it stays valid.
const HelpLineStore& shippedStore() {
    static const ShippedHelpStore store;
    return store;
}

QLabel* makeLabel(QWidget* parent, const QString& text, const QRect& geometry) {
    auto* label = new QLabel(text, parent);
    label->setGeometry(geometry);
    label->setTextFormat(Qt::PlainText);
    return label;
}

}  // namespace

// The canvas is filled at once because the widget is declared opaque: Qt no longer clears its
// background, so the canvas has to supply the pixels.
HelpBox::HelpBox(QWidget* parent)
    : QWidget(parent),
      image(backingImage(QSize(boxWidth, boxHeight), renderScale(devicePixelRatioF()))) {
    image.fill(pageColor);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

// A change of screen scale calls for a new canvas, which starts without frame or text. The
// callback draws both again before the canvas is shown, still within this paint event. The event
// may cover only part of the box, so update() asks for a further paint of the whole.
void HelpBox::paintEvent(QPaintEvent* event) {
    const int scale = renderScale(devicePixelRatioF());
    if (scale != scaleOf(image)) {
        image = backingImage(QSize(boxWidth, boxHeight), scale);
        image.fill(pageColor);
        if (onRescaled) onRescaled();
        update();
    }
    QPainter painter(this);
    drawBacking(painter, image, event->rect(), devicePixelRatioF());
}

Thelpform::Thelpform(QWidget* parent) : Thelpform(shippedStore(), parent) {}

// The window keeps only a reference to the store, which must therefore outlive it. No page is
// drawn here; OpenHelp does that.
Thelpform::Thelpform(const HelpLineStore& store, QWidget* parent)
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

    Label1 = makeLabel(this, QStringLiteral("page"), QRect(608, 16, 28, 16));
    Label2 = makeLabel(this, QStringLiteral("UP"), QRect(664, 8, 18, 16));
    Label3 = makeLabel(this, QStringLiteral("DOWN"), QRect(640, 24, 41, 16));

    page1btn = new QToolButton(this);
    page1btn->setText(QStringLiteral("1"));
    page1btn->setGeometry(704, 8, 33, 30);
    page1btn->setFont(arialFont(16, true));
    page1btn->setFocusPolicy(Qt::NoFocus);
    connect(page1btn, &QToolButton::clicked, this, &Thelpform::page1btnClick);

    pagenrdisplay = makeLabel(this, QStringLiteral("1"), QRect(744, 8, 57, 28));
    pagenrdisplay->setAlignment(Qt::AlignCenter);
    pagenrdisplay->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    pagenrdisplay->setFont(arialFont(16, true));
    pagenrdisplay->setAutoFillBackground(true);
    // A QLabel has no signal for a press or release, so the window watches the label's events in
    // eventFilter.
    pagenrdisplay->installEventFilter(this);

    helpbox = new HelpBox(this);
    helpbox->setGeometry(8, 56, boxWidth, boxHeight);
    helpbox->onRescaled = [this] { helpboxPaint(); };

    // The timer repeats once a second from a press on the page number until its release.
    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &Thelpform::Timer1Timer);
}

// Adding 24 before the division rounds up: 50 lines give 74 / 25 = 2 pages, 51 give 75 / 25 = 3.
// An empty store still has one page, and the upper bound keeps the count within the uint8_t that
// holds it.
int Thelpform::pagesFor(int lineCount) {
    return std::clamp((lineCount + linesPerPage - 1) / linesPerPage, 1, 255);
}

// The page number and count are set before the first drawing, which depends on the page number.
// Without a main window the position is left alone.
void Thelpform::OpenHelp(QWidget* mainWindow) {
    if (mainWindow != nullptr) move(mainWindow->pos() + QPoint(20, 20));
    pageNr = 1;
    QPalette palette = pagenrdisplay->palette();
    palette.setColor(QPalette::Window, pageColor);
    pagenrdisplay->setPalette(palette);
    showPageNr();
    pageCount = static_cast<uint8_t>(pagesFor(store.lineCount()));
    helpboxPaint();
    exec();
    // The window can close while the mouse button is still held, and then no release comes to stop
    // the timer.
    Timer1->stop();
}

void Thelpform::showPageNr() {
    pagenrdisplay->setText(QString::number(pageNr));
}

// Draws everything from the bare canvas up: background, frame, then the current page's lines. It
// serves both the opening and a change of scale.
void Thelpform::helpboxPaint() {
    QImage& canvas = helpbox->canvas();
    const int w = boxWidth;
    const int h = boxHeight;
    {
        // The inner block ends this painter before DrawPage opens its own, since an image takes
        // only one active painter at a time.
        QPainter painter(&canvas);
        painter.fillRect(0, 0, w, h, pageColor);
        // A sunken frame three pixels wide; each side is one MoveTo/LineTo stroke, end point out.
        const QColor lightGrey(240, 240, 240);
        // Each turn moves one pixel inwards. For c = 0 the top covers x 1 to 799 and the left side
        // y 0 to 608, so the top right corner is black and the bottom left one light grey.
        for (int c = 0; c < 3; ++c) {
            painter.fillRect(c + 1, c, w - 1 - 2 * c, 1, Qt::black);          // top, right to left
            painter.fillRect(c, c, 1, h - 1 - 2 * c, Qt::black);              // left, downwards
            painter.fillRect(c, h - 1 - c, w - 1 - 2 * c, 1, lightGrey);      // bottom
            painter.fillRect(w - 1 - c, c + 1, 1, h - 1 - 2 * c, lightGrey);  // right, upwards
        }
    }
    DrawPage();
}

// The inset of 5 pixels spares the three-pixel frame, so a page turn need not draw it again.
void Thelpform::ClearPage() {
    QImage& canvas = helpbox->canvas();
    {
        QPainter painter(&canvas);
        painter.fillRect(5, 5, boxWidth - 10, boxHeight - 10, pageColor);
    }
    helpbox->update();
}

void Thelpform::DrawPage() {
    {
        QPainter painter(&helpbox->canvas());
        HelpLineRenderer renderer(painter, subtitle);
        const int first = (pageNr - 1) * linesPerPage;
        for (lineNr = 0; lineNr < linesPerPage && first + lineNr < store.lineCount(); ++lineNr) {
            renderer.RenderLine(store.line(first + lineNr), lineNr);
        }
    }
    helpbox->update();
}

// The direction is stored even when no page can be turned: a request for 2 on page 1 draws
// nothing, yet a later 0 still means back. Returning early at either end also spares a needless
// redraw.
void Thelpform::StepPage(uint8_t dir) {
    if (dir != 0) pageDir = dir;
    if (pageDir == 1 && pageNr < pageCount) {
        ++pageNr;
    } else if (pageDir == 2 && pageNr >= 2) {
        --pageNr;
    } else {
        return;
    }
    ClearPage();
    showPageNr();
    DrawPage();
}

// Leaves the stored direction as it was and draws again even when page 1 is already showing.
void Thelpform::FirstPage() {
    ClearPage();
    pageNr = 1;
    showPageNr();
    DrawPage();
}

// Only Page Up, Page Down and Home turn pages; other keys leave the page as it is.
void Thelpform::FormKeyDown(int key) {
    switch (key) {
        case Qt::Key_PageUp:
            StepPage(2);
            break;
        case Qt::Key_PageDown:
            StepPage(1);
            break;
        case Qt::Key_Home:
            FirstPage();
            break;
        default:
            break;
    }
}

// Code 27 is the escape character; accept() ends the modal loop that OpenHelp is waiting in.
void Thelpform::FormKeyPress(int key) {
    if (key == 27) accept();
}

// Key presses are not handed to QDialog, so its own handling of Enter and Escape does not run, and
// accepting them keeps them from the parent.
void Thelpform::keyPressEvent(QKeyEvent* event) {
    FormKeyDown(event->key());
    if (event->key() == Qt::Key_Escape) FormKeyPress(27);
    event->accept();
}

bool Thelpform::eventFilter(QObject* watched, QEvent* event) {
    if (watched == pagenrdisplay) {
        switch (event->type()) {
            case QEvent::MouseButtonPress:
            // Qt sends a double-click event in place of the second press of a quick pair; without
            // this case that click would turn no page.
            case QEvent::MouseButtonDblClick:
                pagenrdisplayMouseDown(static_cast<QMouseEvent*>(event)->button());
                return true;
            case QEvent::MouseButtonRelease:
                pagenrdisplayMouseUp();
                return true;
            default:
                break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// The first page turns at once and the timer repeats it. The right button goes back, any other
// forward.
void Thelpform::pagenrdisplayMouseDown(Qt::MouseButton button) {
    StepPage(button == Qt::RightButton ? 2 : 1);
    Timer1->start();
}

void Thelpform::pagenrdisplayMouseUp() {
    Timer1->stop();
}

// Zero repeats the stored direction, so a Page Up or Page Down pressed while the button is held
// also changes where the repeats go.
void Thelpform::Timer1Timer() {
    StepPage(0);
}

void Thelpform::page1btnClick() {
    FirstPage();
}

}  // namespace bt
