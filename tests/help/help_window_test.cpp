// The help window: page count, page turning by keys, button, held page number, and opening.
#include "ui/help/help_window.h"

#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <functional>
#include <string>
#include <vector>

#include "ui/help/help_render.h"
#include "ui/help/help_store.h"
#include "ui/help/line_scramble.h"

namespace {

// Page p's title is "page p"; every body line is a marked blank, so it leaves a grey cell.
class TestStore final : public bt::HelpLineStore {
  public:
    explicit TestStore(int lines) {
        for (int i = 0; i < lines; ++i) {
            stored.push_back(bt::scramble(i % 25 == 0 ? "page " + std::to_string(i / 25 + 1)
                                                      : std::string("\\M ")));
        }
    }
    int lineCount() const override { return static_cast<int>(stored.size()); }
    // The view points into the store's own string. The vector is not changed after construction,
    // so views stay valid as long as the store lives. The index is not checked.
    std::string_view line(int index) const override { return stored[static_cast<size_t>(index)]; }

  private:
    std::vector<std::string> stored;
};

// Counts the body rows that show a grey cell. Row n starts at y 24 * n and its text at x 10, so
// the sample at (11, 24 * n + 1) lies just inside the cell of the marked blank. Row 0 is left out
// because the title goes to its own label.
int bodyLinesShown(bt::HelpWindow& form) {
    int shown = 0;
    for (int n = 1; n <= 24; ++n) {
        if (form.pageView->canvas().pixel(11, 24 * n + 1) == bt::markColor.rgb()) ++shown;
    }
    return shown;
}

struct PageView {
    int pageNr;
    QString display;
    QString title;
    int bodyLines;
    // QCOMPARE needs equality; comparing the whole struct checks number, display, title and body
    // in one step.
    bool operator==(const PageView&) const = default;
};

PageView view(bt::HelpWindow& form) {
    return {form.pageNr, form.pageNumberDisplay->text(), form.subtitle->text(),
            bodyLinesShown(form)};
}

// Runs the modal window; whileOpen acts on it and the window is closed afterwards in any case.
int openHelp(bt::HelpWindow& form, QWidget* mainWindow, const std::function<void()>& whileOpen) {
    // Queued before openHelp blocks, so it runs inside the modal loop. A QCOMPARE that fails in
    // whileOpen leaves only that callback, and the window is still closed below.
    QTimer::singleShot(0, &form, [&] {
        whileOpen();
        // Skipped when whileOpen has closed the window, so that the result of that closing is the
        // one returned.
        if (form.isVisible()) form.reject();
    });
    form.openHelp(mainWindow);
    return form.result();
}

}  // namespace

namespace QTest {
// Lets a failed QCOMPARE print both views in words. Qt Test frees the returned text with delete[],
// which is why it is made with qstrdup.
template <>
char* toString(const PageView& v) {
    return qstrdup(qPrintable(QStringLiteral("page %1, display %2, title \"%3\", %4 body lines")
                                  .arg(v.pageNr)
                                  .arg(v.display, v.title)
                                  .arg(v.bodyLines)));
}
}  // namespace QTest

class HelpWindowTest : public QObject {
    Q_OBJECT
  private slots:
    void layout();
    void pageCountCoversPartPagesWithoutAnEmptyLast();
    void openingShowsPageOneAndKeysTurnPages();
    void pageUpOnFirstPageOnlySetsTheDirection();
    void otherKeysTurnNoPage();
    void pageOneButtonKeepsTheDirection();
    void heldPageNumberTurnsOnWithTheTimer();
    void pageFrameSurvivesPageTurns();
    void emptyStoreShowsAnEmptyPage();
    void shippedTextFitsItsBoxes();
};

void HelpWindowTest::layout() {
    TestStore store(30);
    bt::HelpWindow form(store);
    QCOMPARE(form.size(), QSize(818, 677));
    QCOMPARE(form.windowTitle(), QStringLiteral("bricktowers help"));
    QCOMPARE(form.pageView->geometry(), QRect(8, 56, 800, 610));
    QCOMPARE(form.pageView->canvas().size(), QSize(800, 610));
    QCOMPARE(form.pageView->canvas().format(), QImage::Format_RGB32);
    QCOMPARE(form.subtitle->geometry(), QRect(8, 8, 577, 33));
    QCOMPARE(form.pageNumberDisplay->geometry(), QRect(744, 8, 57, 28));
    QCOMPARE(form.firstPageButton->text(), QStringLiteral("1"));
    QCOMPARE(form.pageCaption->text(), QStringLiteral("page"));
    QCOMPARE(form.upCaption->text(), QStringLiteral("UP"));
    QCOMPARE(form.downCaption->text(), QStringLiteral("DOWN"));
    QCOMPARE(form.pageTimer->interval(), 1000);
    // The timer may run only while the page number is held, so it must be idle after construction.
    QVERIFY(!form.pageTimer->isActive());
}

void HelpWindowTest::pageCountCoversPartPagesWithoutAnEmptyLast() {
    // The count is lines / 25 rounded up, kept within 1 to 255: 26 lines need 2 pages, 50 still
    // fill exactly 2, and 123 give 4 full pages and a part page. No lines still give one page, and
    // 300 full pages are cut to 255.
    const std::pair<int, int> cases[] = {{0, 1},  {1, 1},   {25, 1},         {26, 2},
                                         {50, 2}, {123, 5}, {255 * 25, 255}, {300 * 25, 255}};
    for (const auto& [lines, pages] : cases) {
        QCOMPARE(bt::HelpWindow::pagesFor(lines), pages);
    }
}

void HelpWindowTest::openingShowsPageOneAndKeysTurnPages() {
    TestStore store(123);
    bt::HelpWindow form(store);
    QWidget mainWindow;
    mainWindow.move(130, 90);

    const int result = openHelp(form, &mainWindow, [&] {
        // The window opens 20 pixels right of and below the main window: 130 + 20 and 90 + 20.
        QCOMPARE(form.pos(), QPoint(150, 110));
        QCOMPARE(form.pageCount, 5);
        QCOMPARE(view(form), (PageView{1, "1", "page 1", 24}));
        for (int page = 2; page <= 5; ++page) QTest::keyClick(&form, Qt::Key_PageDown);
        QCOMPARE(view(form), (PageView{5, "5", "page 5", 22}));
        // Row 23 was grey on page 4, so page colour here shows that a page turn erases the old
        // page.
        QCOMPARE(form.pageView->canvas().pixel(11, 24 * 23 + 1), bt::pageColor.rgb());

        // A copy, not a reference, so it keeps this picture even if the canvas is drawn again.
        const QImage lastPage = form.pageView->canvas();
        QTest::keyClick(&form, Qt::Key_PageDown);
        QCOMPARE(view(form), (PageView{5, "5", "page 5", 22}));
        QCOMPARE(form.pageView->canvas(), lastPage);

        QTest::keyClick(&form, Qt::Key_PageUp);
        QCOMPARE(view(form), (PageView{4, "4", "page 4", 24}));
        // Closing by Esc makes the helper skip its reject, so the result checked below comes from
        // the key.
        QTest::keyClick(&form, Qt::Key_Escape);
        QVERIFY(!form.isVisible());
    });
    QCOMPARE(result, int(QDialog::Accepted));
    // 2 is the backward direction, left by the PageUp above.
    QCOMPARE(form.pageDir, 2);

    openHelp(form, &mainWindow, [&] {
        // Opening again goes back to page 1, though the window was closed on page 4.
        QCOMPARE(view(form), (PageView{1, "1", "page 1", 24}));
        QCOMPARE(form.pageDir, 2);  // kept from the last opening
    });
}

void HelpWindowTest::pageUpOnFirstPageOnlySetsTheDirection() {
    TestStore store(50);
    bt::HelpWindow form(store);
    openHelp(form, nullptr, [&] {
        QCOMPARE(form.pageCount, 2);
        const QImage firstPage = form.pageView->canvas();
        QTest::keyClick(&form, Qt::Key_PageUp);
        // The direction changes even though there is no earlier page to turn to.
        QCOMPARE(form.pageDir, 2);
        QCOMPARE(view(form), (PageView{1, "1", "page 1", 24}));
        QCOMPARE(form.pageView->canvas(), firstPage);

        QTest::keyClick(&form, Qt::Key_PageDown);
        QCOMPARE(form.pageDir, 1);
        QCOMPARE(view(form), (PageView{2, "2", "page 2", 24}));
        // A further PageDown on the last page stays there and does not wrap round to page 1.
        QTest::keyClick(&form, Qt::Key_PageDown);
        QCOMPARE(view(form), (PageView{2, "2", "page 2", 24}));
        // Home leads back to page 1, and the redrawn page must match the first picture exactly.
        QTest::keyClick(&form, Qt::Key_Home);
        QCOMPARE(view(form), (PageView{1, "1", "page 1", 24}));
        QCOMPARE(form.pageView->canvas(), firstPage);
    });
}

void HelpWindowTest::otherKeysTurnNoPage() {
    TestStore store(123);
    bt::HelpWindow form(store);
    openHelp(form, nullptr, [&] {
        // Starting from page 2 of 5 leaves room on both sides, so a wrong turn in either direction
        // would be seen.
        QTest::keyClick(&form, Qt::Key_PageDown);
        const QImage secondPage = form.pageView->canvas();
        for (Qt::Key key : {Qt::Key_A, Qt::Key_Space, Qt::Key_Return, Qt::Key_Down, Qt::Key_End,
                            Qt::Key_Backspace, Qt::Key_F1}) {
            QTest::keyClick(&form, key);
            QCOMPARE(view(form), (PageView{2, "2", "page 2", 24}));
            QVERIFY(form.isVisible());
        }
        QCOMPARE(form.pageView->canvas(), secondPage);
    });
}

void HelpWindowTest::pageOneButtonKeepsTheDirection() {
    TestStore store(123);
    bt::HelpWindow form(store);
    openHelp(form, nullptr, [&] {
        // Forward to 2 and 3, then back to 2, which leaves the direction at 2 before the button is
        // clicked.
        form.stepPage(1);
        form.stepPage(1);
        form.stepPage(2);
        QCOMPARE(view(form), (PageView{2, "2", "page 2", 24}));
        QTest::mouseClick(form.firstPageButton, Qt::LeftButton);
        QCOMPARE(view(form), (PageView{1, "1", "page 1", 24}));
        // A jump to page 1 is not a page turn, so it leaves the direction alone.
        QCOMPARE(form.pageDir, 2);
    });
}

void HelpWindowTest::heldPageNumberTurnsOnWithTheTimer() {
    TestStore store(123);
    bt::HelpWindow form(store);
    openHelp(form, nullptr, [&] {
        // The press itself turns the first page; the timer only takes over the following ones.
        QTest::mousePress(form.pageNumberDisplay, Qt::LeftButton);
        QCOMPARE(form.pageNr, 2);  // at once
        QVERIFY(form.pageTimer->isActive());
        for (int expected : {3, 4, 5, 5, 5}) {
            // The tick is called directly, so the test need not wait for the interval of 1000 ms.
            form.onPageTimer();
            QCOMPARE(view(form).pageNr, expected);
            QCOMPARE(form.pageNumberDisplay->text(), QString::number(expected));
        }
        QVERIFY(form.pageTimer->isActive());  // runs on at the last page until the release
        QTest::mouseRelease(form.pageNumberDisplay, Qt::LeftButton);
        QVERIFY(!form.pageTimer->isActive());

        // The right button turns backward, at once from 5 to 4, and the tick goes on in the same
        // direction to 3.
        QTest::mousePress(form.pageNumberDisplay, Qt::RightButton);
        QCOMPARE(form.pageNr, 4);
        QCOMPARE(form.pageDir, 2);
        form.onPageTimer();
        QCOMPARE(view(form), (PageView{3, "3", "page 3", 24}));
        QTest::mouseRelease(form.pageNumberDisplay, Qt::RightButton);

        // The middle button turns forward like the left one, here from 3 to 4.
        QTest::mousePress(form.pageNumberDisplay, Qt::MiddleButton);
        QCOMPARE(form.pageNr, 4);
        QTest::mouseRelease(form.pageNumberDisplay, Qt::MiddleButton);
        QVERIFY(!form.pageTimer->isActive());
    });
}

void HelpWindowTest::pageFrameSurvivesPageTurns() {
    TestStore store(123);
    bt::HelpWindow form(store);
    openHelp(form, nullptr, [&] {
        // Turning a page first means the frame is checked after a redraw, not only as first drawn.
        form.stepPage(1);
        const QImage& canvas = form.pageView->canvas();
        const QRgb black = qRgb(0, 0, 0);
        const QRgb grey = qRgb(240, 240, 240);
        const QRgb inside = bt::pageColor.rgb();
        // The points trace two nested outlines, at the canvas edge and 2 pixels further in, with
        // black top and left sides and grey bottom and right ones. The corners settle which side
        // wins: top right is black and bottom left grey, in both outlines. Page colour begins at
        // (3, 3) and ends at (796, 606).
        const struct {
            int x, y;
            QRgb colour;
        } cases[] = {{0, 0, black},   {799, 0, black},  {0, 608, black}, {0, 609, grey},
                     {799, 1, grey},  {799, 609, grey}, {2, 2, black},   {797, 2, black},
                     {2, 607, grey},  {797, 607, grey}, {3, 3, inside},  {796, 606, inside},
                     {400, 2, black}, {400, 607, grey}, {2, 300, black}, {797, 300, grey}};
        for (const auto& c : cases) {
            QVERIFY2(canvas.pixel(c.x, c.y) == c.colour,
                     qPrintable(QStringLiteral("pixel %1,%2").arg(c.x).arg(c.y)));
        }
    });
}

void HelpWindowTest::emptyStoreShowsAnEmptyPage() {
    TestStore store(0);
    bt::HelpWindow form(store);
    openHelp(form, nullptr, [&] {
        QCOMPARE(form.pageCount, 1);
        // With no line to read, the title has to be empty while the page number still shows 1.
        QCOMPARE(view(form), (PageView{1, "1", "", 0}));
        QTest::keyClick(&form, Qt::Key_PageDown);
        QCOMPARE(form.pageNr, 1);
    });
}

// Titles fit the title box and body lines stay inside the page frame.
void HelpWindowTest::shippedTextFitsItsBoxes() {
    const bt::ShippedHelpStore store;
    bt::HelpWindow form(store);
    const QFontMetrics titleMetrics(form.subtitle->font());
    for (int i = 0; i < store.lineCount(); ++i) {
        const std::string plain = bt::descramble(store.line(i));
        if (i % 25 == 0) {
            // The title label is 577 pixels wide and 10 of them are kept free, so a title must be
            // narrower than 567.
            QVERIFY2(titleMetrics.horizontalAdvance(QString::fromLatin1(plain)) < 577 - 10,
                     plain.c_str());
            continue;
        }
        QImage wide(1600, 100, QImage::Format_RGB32);
        wide.fill(bt::pageColor);
        {
            // The painter has to end before the pixels are read.
            QPainter painter(&wide);
            bt::HelpLineRenderer renderer(painter, nullptr);
            renderer.renderLine(store.line(i), 2);
        }
        for (int y = 0; y < wide.height(); ++y) {
            // The check starts 5 pixels before the page's right edge, left of the frame line at x
            // 797. Any colour but the page's fails, so boxes and grey cells are held to the same
            // limit as letters.
            for (int x = 800 - 5; x < wide.width(); ++x) {
                QVERIFY2(wide.pixel(x, y) == bt::pageColor.rgb(), plain.c_str());
            }
        }
    }
}

QTEST_MAIN(HelpWindowTest)
#include "help_window_test.moc"
