// Everything we draw, at a fractional device pixel ratio (1.25, 1.5 or 1.75, from the run): drawn
// at the next whole scale and averaged onto the screen's pixels, so that lines of one logical
// width carry the same ink wherever they fall and partial repaints leave no seams.
#include <QApplication>
#include <QBackingStore>
#include <QPainter>
#include <cmath>

#include "board/board_rig.h"
#include "scale_compare.h"
#include "ui/controls/button_grid.h"
#include "ui/paint/device_pixels.h"
#include "window/window_rig.h"

namespace {

// The ink of a line across a strip of device pixels: each pixel's share of the way from the
// background to the line's colour, in one channel, summed.
double ink(const QImage& img, bool vertical, int at, int from, int to, int background, int line,
           int (*channel)(QRgb)) {
    double sum = 0;
    for (int k = from; k < to; ++k) {
        const QRgb px = vertical ? img.pixel(k, at) : img.pixel(at, k);
        sum += double(background - channel(px)) / double(background - line);
    }
    return sum;
}

QImage deviceImage(const QPixmap& pixmap) {
    QImage img = pixmap.toImage().convertToFormat(QImage::Format_RGB32);
    img.setDevicePixelRatio(1);
    return img;
}

}  // namespace

class FractionalTest : public QObject {
    Q_OBJECT

    qreal d = 1;

  private slots:
    void initTestCase() {
        d = qApp->devicePixelRatio();
        QVERIFY2(d > 1 && d < 2, qPrintable(QString::number(d)));
    }

    void drawnAtTheNextWholeScale() {
        BoardRig rig;
        QCOMPARE(rig.board.canvas().scale(), 2);
        QCOMPARE(rig.panel.canvas().size(), QSize(350, 880));
    }

    // Grid lines of the moves panel: the thin ones at odd x and at even y fall differently on
    // the device pixels, yet each carries the ink of d device pixels; the thick ones twice that.
    void linesOfOneWidthCarryEqualInk_data() {
        QTest::addColumn<bool>("vertical");
        QTest::addColumn<int>("at");  // the line's first logical column or row
        QTest::addColumn<int>("width");
        QTest::newRow("column line at 75") << true << 75 << 1;
        QTest::newRow("column line at 105") << true << 105 << 1;
        QTest::newRow("column line at 135") << true << 135 << 1;
        QTest::newRow("column line at 44, two wide") << true << 44 << 2;
        QTest::newRow("row line at 50") << false << 50 << 1;
        QTest::newRow("row line at 70") << false << 70 << 1;
        QTest::newRow("row line at 290") << false << 290 << 1;
        QTest::newRow("header line at 29, two wide") << false << 29 << 2;
    }
    void linesOfOneWidthCarryEqualInk() {
        QFETCH(bool, vertical);
        QFETCH(int, at);
        QFETCH(int, width);
        BoardRig rig;
        const QImage img = deviceImage(rig.panel.grab());
        // Across the line, in the middle of a cell of an empty row (logical 300 or 100).
        const int across = static_cast<int>(std::floor((vertical ? 300.5 : 100.5) * d));
        const int from = static_cast<int>(std::floor((at - 3) * d));
        const int to = static_cast<int>(std::ceil((at + width + 3) * d));
        const double got = ink(img, vertical, across, from, to, 240, 127, qRed);
        QVERIFY2(std::abs(got - width * d) < 0.03,
                 qPrintable(QStringLiteral("ink %1, want %2").arg(got).arg(width * d)));
    }

    // The right and bottom edges of the controls we draw, on the whole window: the device pixel
    // an edge crosses holds the control and the form by the share of it each covers, so that
    // both edges carry the same ink. Expected: the control's own image, extended by the form's
    // colour, averaged onto the screen's pixels.
    void edgesShareTheirDevicePixelsWithTheForm_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<bool>("right");
        for (const char* control : {"menuBtn", "gameselectBtn", "movesbox"})
            for (const bool right : {true, false})
                QTest::addRow("%s, %s edge, ratio %s", control, right ? "right" : "bottom",
                              qPrintable(QString::number(d)))
                    << QString::fromLatin1(control) << right;
    }
    void edgesShareTheirDevicePixelsWithTheForm() {
        QFETCH(QString, control);
        QFETCH(bool, right);
        WindowRig rig;
        rig.show();
        QApplication::processEvents();
        auto* widget = rig.form.findChild<QWidget*>(control);
        QVERIFY(widget);
        const QImage own = control == QLatin1String("movesbox")
                               ? rig.movesPanel->canvas()
                               : rig.form.findChild<bt::ButtonGrid*>(control)->canvasImage();
        const QRgb form = qRgb(235, 235, 216);
        const int n = bt::scaleOf(own);
        QImage extended = bt::backingImage(bt::logicalSize(own) + QSize(4, 4), n);
        extended.fill(form);
        {
            QPainter p(&extended);
            p.drawImage(QPoint(0, 0), own);
        }
        const QImage img = deviceImage(rig.form.grab());
        const QRect g = widget->geometry();
        // Across the edge, from three logical pixels inside to two outside, half way along it.
        const int along = static_cast<int>(std::floor((right ? g.height() : g.width()) / 2 * d));
        const int edge = right ? g.width() : g.height();
        const int from = static_cast<int>(std::floor((edge - 3) * d));
        const int to = static_cast<int>(std::ceil((edge + 2) * d));
        const QRect strip =
            right ? QRect(from, along, to - from, 1) : QRect(along, from, 1, to - from);
        const QImage want = bt::areaAverage(extended, strip, d);
        const QPoint origin(static_cast<int>(std::lround(g.left() * d)),
                            static_cast<int>(std::lround(g.top() * d)));
        QString got, wanted;
        int worst = 0;
        for (int k = 0; k < to - from; ++k) {
            const QPoint at = right ? QPoint(k, 0) : QPoint(0, k);
            const QRgb a = img.pixel(origin + strip.topLeft() + at);
            const QRgb b = want.pixel(at);
            worst = std::max(worst, std::abs(qRed(a) - qRed(b)));
            got += QString::number(qRed(a)) + QLatin1Char(' ');
            wanted += QString::number(qRed(b)) + QLatin1Char(' ');
        }
        QVERIFY2(worst <= 1, qPrintable(QStringLiteral("got %1, want %2").arg(got, wanted)));
    }

    // The four sides of the icon highlight frame, two logical pixels each.
    void highlightFrameSidesCarryEqualInk() {
        WindowRig rig;
        rig.show();
        QTest::mouseMove(rig.window(), QPoint(40, 70));  // over the open icon
        const bt::PixelRect r = rig.form.iconHighlight().highlightRect();
        QCOMPARE(r, (bt::PixelRect{14, 46, 67, 95}));
        const QImage img = deviceImage(rig.form.grab());
        const int midY = static_cast<int>(std::floor(70.5 * d));
        const int midX = static_cast<int>(std::floor(40.5 * d));
        auto side = [&](bool vertical, int first) {
            const int from = static_cast<int>(std::floor((first - 2) * d));
            const int to = static_cast<int>(std::ceil((first + 4) * d));
            return ink(img, vertical, vertical ? midY : midX, from, to, 235, 0, qRed);
        };
        for (const double got : {side(true, r.left), side(true, r.right - 1), side(false, r.top),
                                 side(false, r.bottom - 1)})
            QVERIFY2(std::abs(got - 2 * d) < 0.03,
                     qPrintable(QStringLiteral("ink %1, want %2").arg(got).arg(2 * d)));
        QTest::mouseMove(rig.window(), QPoint(100, 99));
    }

    // What the screen holds after a drag and a flight, repainted in parts, is what a whole
    // repaint draws: the device pixels that straddle a repainted rectangle's edge were redrawn.
    void partialRepaintsLeaveNoSeams() {
        BoardRig rig;
        rig.session.showNumbers = true;
        bt::redrawStacks(rig.game(), rig.view);
        rig.board.show();
        QVERIFY(QTest::qWaitForWindowExposed(&rig.board));
        rig.board.mouseMovedTo(200, 210);
        rig.board.mousePressedAt(200, 210);
        for (int step = 1; step <= 7; ++step)
            rig.board.mouseMovedTo(200 + 7 * step, 210 - 5 * step);
        rig.board.mouseMovedTo(270, 150);
        rig.board.mouseReleasedAt(270, 150);
        QCOMPARE(int(rig.game().lastMove), 1);
        bt::takeBack(rig.game(), rig.view);
        for (int tick = 0; tick < 5; ++tick) rig.board.flightStep();
        QApplication::processEvents();

        // The window's backing store holds what the screen shows.
        const auto* store = dynamic_cast<const QImage*>(rig.board.backingStore()->paintDevice());
        QVERIFY(store);
        const QImage whole = deviceImage(rig.board.grab());
        QImage onScreen = store->copy(QRect(QPoint(0, 0), whole.size()));
        onScreen.setDevicePixelRatio(1);
        onScreen = onScreen.convertToFormat(QImage::Format_RGB32);
        QCOMPARE(largestChannelDifference(onScreen, whole), 0);
    }
    // The same for the window: a button highlighted and let go, the icon frame shown and taken
    // off, a level chosen.
    void partialRepaintsOfTheWindowLeaveNoSeams() {
        WindowRig rig;
        rig.show();
        const QPoint play =
            rig.modeButtons->mapTo(&rig.form, rig.modeButtons->buttonRect(0).center());
        QTest::mouseMove(rig.window(), play);
        QTest::mouseMove(rig.window(), QPoint(40, 70));   // the open icon
        QTest::mouseMove(rig.window(), QPoint(100, 99));  // the bare form
        rig.level(2);
        QTest::mouseMove(rig.window(), play + QPoint(3, 1));
        QApplication::processEvents();
        const auto* store = dynamic_cast<const QImage*>(rig.form.backingStore()->paintDevice());
        QVERIFY(store);
        const QImage whole = deviceImage(rig.form.grab());
        QImage onScreen = store->copy(QRect(QPoint(0, 0), whole.size()));
        onScreen.setDevicePixelRatio(1);
        onScreen = onScreen.convertToFormat(QImage::Format_RGB32);
        QCOMPARE(largestChannelDifference(onScreen, whole), 0);
        QTest::mouseMove(rig.window(), QPoint(100, 99));
    }
};

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_SCALE_FACTOR")) qputenv("QT_SCALE_FACTOR", "1.5");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    FractionalTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "fractional_test.moc"
