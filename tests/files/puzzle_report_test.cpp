// The printed report: its layout in logical units, the page mapping, and the PDF it prints.
#include "io/puzzle_report.h"

#include <QDir>
#include <QFile>
#include <QPaintEngine>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <vector>

#include "core/puzzle.h"
#include "io/report_printer.h"

namespace {

// Colours are compared exactly, both as pen colours and as raster pixels, so the expected text
// colours must equal those the report draws with. Red and green occur in the board picture alone.
const QColor black(0, 0, 0);
const QColor grey(96, 96, 96);
const QColor blue(0, 0, 255);
const QColor frameRed(200, 0, 0);
const QColor insideGreen(0, 160, 0);
// A fixed date and credit line go into the jobs made by print(), so a page does not depend on the
// day it is printed.
const QDate printDate(2024, 3, 9);
const QString creditLine = QStringLiteral("Made by Tester - https://example.org/bricks");

// A board picture with landmarks: a 40-pixel red frame around green, and a black band at
// x = 340..349 that a doubled picture built row by row must keep in place.
QImage testBoard() {
    QImage board(680, 400, QImage::Format_RGB32);
    board.fill(frameRed);
    // The loops leave 40 pixels of the red fill on each side: 680 - 640 = 40 across and 400 - 360
    // = 40 down.
    for (int y = 40; y < 360; ++y) {
        for (int x = 40; x < 640; ++x) {
            board.setPixelColor(x, y, x >= 340 && x < 350 ? black : insideGreen);
        }
    }
    return board;
}

// Level 3, move i of the list is entry i of the move table; the search took 2500 ms at 2000
// ticks per microsecond.
bt::Game reportGame(int moves, int linkedMove = 0) {
    bt::Game game;
    game.level = 3;
    // The table is built for the level set just before, so a test that changes the level
    // afterwards has to build it again.
    bt::buildMoveTable(game);
    game.maxMoves = 32;
    game.ratingItem = 2;
    // 5000000000 cycles / 2000 per microsecond = 2500000 microseconds, which the report prints as
    // 2500 milliseconds.
    game.searchCycles = 5000000000;
    game.lastMove = static_cast<uint8_t>(moves);
    for (int i = 1; i <= moves; ++i) game.moveList[i].moveIndex = static_cast<uint8_t>(i);
    if (linkedMove != 0) game.moveList[linkedMove].link = 1;
    return game;
}

constexpr double rate = 2000.0;

// The date as the report must print it: short format of the system's locale, so the expected text
// follows the machine the test runs on.
QString dateText() {
    return QLocale::system().toString(printDate, QLocale::ShortFormat);
}

// A paint device that records what is drawn on it, in logical units.
class RecordingEngine final : public QPaintEngine {
  public:
    struct Text {
        QPointF baseline;
        QString text;
        QFont font;
        QColor color;
    };
    struct Image {
        QRectF target;
        QImage image;
    };

    RecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState& state) override {
        // The painter reports a pen only when it has changed. The last one is kept because a text
        // item does not carry its colour, and drawTextItem() reads it from here.
        if (state.state() & QPaintEngine::DirtyPen) pen = state.pen();
    }
    // The base class leaves this one pure virtual, so it has to exist. Pixmaps, paths and polygons
    // leave no record; a report that drew its board as a pixmap would show up as missing images.
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawImage(const QRectF& target, const QImage& image, const QRectF&,
                   Qt::ImageConversionFlags) override {
        // A deep copy keeps the pixels as they were at this call, even if the drawing code reuses
        // its buffer for the next strip. The source rectangle is not recorded; the whole image is.
        images.push_back({target, image.copy()});
    }
    void drawTextItem(const QPointF& p, const QTextItem& item) override {
        // The point is the left end of the baseline, not the top of the text; a test that wants
        // the top has to subtract the font's ascent.
        texts.push_back({p, item.text(), item.font(), pen.color()});
    }
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    Type type() const override { return QPaintEngine::User; }

    QPen pen;
    std::vector<Text> texts;
    std::vector<Image> images;
};

class RecordingDevice final : public QPaintDevice {
  public:
    QPaintEngine* paintEngine() const override { return &engine; }
    // Mutable because paintEngine() is const but has to return a pointer to a changeable engine.
    // Tests read the records from here after the painter has ended.
    mutable RecordingEngine engine;

  protected:
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
            case PdmWidth:
                // 4800 x 6800 is the layout of 2400 x 3400 units at page scale 2, so the pages of
                // both scales fit on the device.
                return 4800;
            case PdmHeight:
                return 6800;
            case PdmDpiX:
            case PdmDpiY:
            case PdmPhysicalDpiX:
            case PdmPhysicalDpiY:
                return 96;
            case PdmDepth:
                return 32;
            case PdmDevicePixelRatio:
                return 1;
            case PdmDevicePixelRatioScaled:
                // Qt also asks for the ratio as a fixed-point number; the bare scale factor stands
                // for 1.0 and so agrees with the plain ratio above.
                return int(devicePixelRatioFScale());
            default:
                return QPaintDevice::metric(m);
        }
    }
};

// Words of a PDF page with their boxes, in units of the layout at page scale 1.
struct Word {
    QString text;
    QRectF box;
};

// A missing tool ends the whole test program through qFatal, so the PDF tests cannot pass or be
// skipped unnoticed. The returned path is therefore never empty.
QString tool(const QString& name) {
    const QString path = QStandardPaths::findExecutable(name);
    if (path.isEmpty()) qFatal("%s is missing (package poppler-utils)", qPrintable(name));
    return path;
}

// True only if the program started, ended by itself within two minutes and returned 0. The
// arguments go over as a list without a shell, so blanks in a path need no quoting.
bool run(const QString& program, const QStringList& args) {
    QProcess process;
    process.start(program, args);
    return process.waitForFinished(120000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

// Lets pdftotext write each word with its box in points from the top left of the page, and
// multiplies the boxes by unitsPerPoint; a factor of 1 leaves them in points. Any failure gives an
// empty list, so a later lookup fails instead of reading bad data.
std::vector<Word> pdfWords(const QString& pdf, double unitsPerPoint) {
    const QString html = pdf + QStringLiteral(".html");
    if (!run(tool(QStringLiteral("pdftotext")), {QStringLiteral("-bbox"), pdf, html})) return {};
    QFile file(html);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QString text = QString::fromUtf8(file.readAll());
    static const QRegularExpression wordPattern(QStringLiteral(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    std::vector<Word> words;
    for (const auto& m : wordPattern.globalMatch(text)) {
        const QPointF topLeft(m.captured(1).toDouble(), m.captured(2).toDouble());
        const QPointF bottomRight(m.captured(3).toDouble(), m.captured(4).toDouble());
        QString t = m.captured(5);
        // The ampersand has to be replaced last: a printed "&lt;" is stored as "&amp;lt;", and
        // turning "&amp;" back first would make it "<".
        t.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
            .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
            .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        words.push_back({t, QRectF(topLeft * unitsPerPoint, bottomRight * unitsPerPoint)});
    }
    return words;
}

// The page rendered without antialiasing, so that every pixel has a colour that was drawn.
QImage pdfRaster(const QString& pdf, int dpi) {
    const QString stem = pdf + QStringLiteral("-%1").arg(dpi);
    // With -singlefile the tool adds no page number to the name, so the result is the stem plus
    // ".png", which is loaded below.
    if (!run(tool(QStringLiteral("pdftoppm")),
             {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"),
              QStringLiteral("-aa"), QStringLiteral("no"), QStringLiteral("-aaVector"),
              QStringLiteral("no"), QStringLiteral("-singlefile"), pdf, stem})) {
        return {};
    }
    return QImage(stem + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

// The Title of a PDF's document information, as pdfinfo reads it.
QString pdfTitle(const QString& pdf) {
    QProcess process;
    process.start(tool(QStringLiteral("pdfinfo")),
                  {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf});
    // The placeholder matches no real title, so a failing comparison shows that pdfinfo failed. A
    // PDF without a title gives an empty string instead.
    if (!process.waitForFinished(120000) || process.exitCode() != 0)
        return QStringLiteral("<no pdfinfo>");
    static const QRegularExpression title(QStringLiteral("^Title: +(.*)$"),
                                          QRegularExpression::MultilineOption);
    return title.match(QString::fromUtf8(process.readAllStandardOutput())).captured(1);
}

// A page as large as the layout: 2400 x 3400 units on 12 x 17 inches, without margins.
const QPageSize layoutPage(QSizeF(12, 17), QPageSize::Inch, QStringLiteral("layout"),
                           QPageSize::ExactMatch);
// 12 inches are 864 points, so a point is about 2.78 units: a word 54 points from the left edge
// lies at x = 150.
constexpr double unitsPerPoint = 2400.0 / (12 * 72);
constexpr int unitDpi = 200;  // one raster pixel per layout unit

// The caller owns the printer. The resolution also picks the page scale: the tests use 300 dpi for
// scale 1 and 600 or 1200 dpi for scale 2.
std::unique_ptr<QPrinter> pdfPrinter(const QString& file, int resolution,
                                     const QPageSize& page = layoutPage, bool margins = false) {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(file);
    printer->setResolution(resolution);
    printer->setPageSize(page);
    // Without margins the printable area is the whole sheet, so layout units map straight to page
    // positions. With margins set to true the printer's default ones stay in force.
    if (!margins) printer->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Inch);
    return printer;
}

// One print job and what it reported.
struct Job {
    bt::ReportResult result;
    QStringList messages;
    QStringList errors;
    bool animatingAfter;
    bool animatingAtLastMessage;
};

// Runs one report through printReport() with a sink that collects its texts. The printer can be
// used for several jobs; the record starts zeroed, so a job without messages reports no animation.
Job print(QPrinter& printer, const bt::Game& game, const QImage& board = testBoard()) {
    Job job{};
    bool animating = false;
    bt::ReportSink sink;
    sink.message = [&](const QString& text) {
        job.messages << text;
        // Each message overwrites the flag, so what stays is the state of the animation when the
        // last message was sent, before printReport() returned.
        job.animatingAtLastMessage = animating;
    };
    sink.error = [&](const QString& text) { job.errors << text; };
    bt::ReportOptions options;
    options.creditLine = creditLine;
    options.date = printDate;
    job.result = bt::printReport(printer, game, rate, board, animating, sink, options);
    job.animatingAfter = animating;
    return job;
}

// Looks for a word whose top left corner lies less than 8 units from the given point on both axes,
// which absorbs rounding in the PDF. The result points into the list and is valid only while that
// list lives unchanged; null means not found.
const Word* findWord(const std::vector<Word>& words, const QString& text, QPointF at) {
    for (const Word& w : words) {
        if (w.text == text && std::abs(w.box.left() - at.x()) < 8 &&
            std::abs(w.box.top() - at.y()) < 8) {
            return &w;
        }
    }
    return nullptr;
}

// The words of one row that start at x and before toX, joined by blanks; empty unless the first
// of them starts at x.
QString textAt(const std::vector<Word>& words, int x, int y, int toX) {
    std::vector<Word> row;
    for (const Word& w : words) {
        if (std::abs(w.box.top() - y) < 8 && w.box.left() > x - 8 && w.box.left() < toX) {
            row.push_back(w);
        }
    }
    // Sorted by position because the order of words in the tool's output need not be the order on
    // the line.
    std::sort(row.begin(), row.end(),
              [](const Word& a, const Word& b) { return a.box.left() < b.box.left(); });
    // A word further right must not stand in for a missing one at x, so such a row counts as
    // empty.
    if (row.empty() || std::abs(row.front().box.left() - x) >= 8) return {};
    QStringList texts;
    for (const Word& w : row) texts << w.text;
    return texts.join(QLatin1Char(' '));
}

int countWords(const std::vector<Word>& words, const QString& text) {
    return int(
        std::count_if(words.begin(), words.end(), [&](const Word& w) { return w.text == text; }));
}

// Pixels of one colour within a rectangle of the raster.
int countColor(const QImage& image, const QRect& area, const QColor& color) {
    int n = 0;
    // The cut with the image keeps pixelColor() within bounds, and a null image counts as 0.
    // QRect's right() and bottom() are the last pixels inside, hence the <= in both loops.
    const QRect r = area & image.rect();
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x) n += image.pixelColor(x, y) == color;
    }
    return n;
}

}  // namespace

class PuzzleReportTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();

    void layoutInLogicalUnits_data();
    void layoutInLogicalUnits();
    void boardPictureAtBothScales();
    void pageMapping_data();
    void pageMapping();

    void emptyGamePrintsData_data();
    void emptyGamePrintsData();
    void dealNamedInTheLevelRow();
    void movesListColumnsAndLinks();
    void titleNamesTheGame_data();
    void titleNamesTheGame();
    void bothScalesPrintTheSamePage();
    void wholePageOnPaperSizes_data();
    void wholePageOnPaperSizes();
    void unknownPageFormat();
    void printerFailure();
    void twoPrintsAreIdentical();
    void printerSetupWithoutPrinters();
    void printerSetupWithPrinters();
    void everyPrintWithoutPrintersAsksForItsFile();

  private:
    // One folder serves all tests and is removed with this object. Several tests write first.pdf,
    // and a later one overwrites it, so no test may build on a file left by another.
    QTemporaryDir dir;
    QString path(const QString& name) const { return dir.filePath(name); }
};

void PuzzleReportTest::initTestCase() {
    // When this check fails, Qt Test runs none of the other tests, so they can rely on path()
    // giving a usable file name.
    QVERIFY(dir.isValid());
}

void PuzzleReportTest::layoutInLogicalUnits_data() {
    QTest::addColumn<int>("s");
    QTest::newRow("page scale 1") << 1;
    QTest::newRow("page scale 2") << 2;
}

// Draws the page onto the recording device and checks each text's position, size, font and colour.
// Expected values are in units of scale 1 and are multiplied by s, so one table serves both
// scales.
void PuzzleReportTest::layoutInLogicalUnits() {
    QFETCH(int, s);
    const bt::Game game = reportGame(31, 5);
    const QImage board = testBoard();
    RecordingDevice device;
    {
        // The painter lives in a block of its own so that it has ended before the records are read
        // and before the device goes away.
        QPainter painter(&device);
        bt::drawReportPage(painter, s, {game, rate, board, QStringLiteral("9.3.24"), creditLine});
    }
    const auto& texts = device.engine.texts;

    // Here y is the top of the text's cell and cell is its height; the baseline is worked out from
    // the font found.
    struct Expected {
        QString text;
        int x, y, cell;
        QColor color;
        bool bold;
    };
    // Entry i of the move list points at entry i of the move table, so row 1 has to show the
    // table's move 1 and row 31 its move 31.
    const bt::Move move1 = game.moveTable[1];
    const bt::Move move31 = game.moveTable[31];
    // Move rows start at 775 and lie 60 apart: move 5 with its link mark is at 775 + 4 * 60 =
    // 1015, move 30 at 775 + 29 * 60 = 2515. A column holds 30 moves, so move 31 is back at 775 in
    // the second column, 500 units to the right.
    const Expected expected[] = {
        {QStringLiteral("Bricktowers"), 150, 100, 90, black, false},
        {QStringLiteral("date"), 150, 220, 45, black, false},
        {QStringLiteral("9.3.24"), 500, 220, 45, black, false},
        {QStringLiteral("level"), 150, 270, 45, black, false},
        {QStringLiteral("3"), 500, 270, 45, black, false},
        {QStringLiteral("moves limit"), 150, 320, 45, black, false},
        {QStringLiteral("32"), 500, 320, 45, black, false},
        {QStringLiteral("number of moves"), 150, 370, 45, black, false},
        {QStringLiteral("31"), 500, 370, 45, black, false},
        {QStringLiteral("rating"), 150, 420, 45, black, false},
        {QStringLiteral("medium"), 500, 420, 45, black, false},
        {QStringLiteral("search time"), 150, 470, 45, black, false},
        {QStringLiteral("2500  millisecs"), 500, 470, 45, black, false},
        {QStringLiteral("moves list"), 150, 600, 60, black, false},
        {QStringLiteral("F"), 225, 700, 45, grey, false},
        {QStringLiteral("T"), 300, 700, 45, grey, false},
        {QStringLiteral("#"), 375, 700, 45, grey, false},
        {QStringLiteral("1"), 150, 775, 45, grey, false},
        {QString::number(move1.src), 225, 775, 45, black, false},
        {QString::number(move1.dst), 300, 775, 45, black, false},
        {QString::number(move1.count), 375, 775, 45, black, false},
        {QStringLiteral("L"), 450, 1015, 45, black, false},
        {QStringLiteral("30"), 150, 2515, 45, grey, false},
        {QStringLiteral("F"), 725, 700, 45, grey, false},
        {QStringLiteral("T"), 800, 700, 45, grey, false},
        {QStringLiteral("#"), 875, 700, 45, grey, false},
        {QStringLiteral("31"), 650, 775, 45, grey, false},
        {QString::number(move31.src), 725, 775, 45, black, false},
        {QString::number(move31.count), 875, 775, 45, black, false},
        {creditLine, 150, 3300, 45, blue, true},
    };
    for (const Expected& e : expected) {
        // The text alone does not identify an entry, since a number can occur in several cells; x
        // must match exactly, while the top may be off by less than one unit because it comes from
        // font metrics.
        const auto found = std::find_if(texts.begin(), texts.end(), [&](const auto& t) {
            const double top = t.baseline.y() - QFontMetricsF(t.font).ascent();
            return t.text == e.text && t.baseline.x() == e.x * s && std::abs(top - e.y * s) < 1;
        });
        QVERIFY2(
            found != texts.end(),
            qPrintable(QStringLiteral("\"%1\" at (%2, %3)").arg(e.text).arg(e.x * s).arg(e.y * s)));
        const QFontMetricsF fm(found->font);
        const double cell = e.cell * s;
        // The font must be the largest that fits its cell: for a cell of 45 at scale 2 the ascent
        // and descent together must come to more than 88.5 and at most 90.
        QVERIFY2(fm.ascent() + fm.descent() <= cell && fm.ascent() + fm.descent() > cell - 1.5,
                 qPrintable(e.text));
        // QFont gives the family that was asked for, so this holds on a machine where another font
        // is substituted.
        QCOMPARE(found->font.family(), QStringLiteral("Arial"));
        QCOMPARE(found->color, e.color);
        QCOMPARE(found->font.bold(), e.bold);
    }
    // One linked move gives one mark, and the credit line is the one bold text; the table above
    // could not notice extra ones, as it only looks for what it lists.
    QCOMPARE(std::count_if(texts.begin(), texts.end(), [](const auto& t) { return t.text == "L"; }),
             1);
    QCOMPARE(std::count_if(texts.begin(), texts.end(), [](const auto& t) { return t.font.bold(); }),
             1);
}

void PuzzleReportTest::boardPictureAtBothScales() {
    const bt::Game game = reportGame(0);
    const QImage board = testBoard();

    RecordingDevice single;
    {
        QPainter painter(&single);
        bt::drawReportPage(painter, 1, {game, rate, board, QString(), creditLine});
    }
    QCOMPARE(single.engine.images.size(), size_t(1));
    // At scale 1 the board goes out as one picture at its own size, with one board pixel to a
    // unit.
    QCOMPARE(single.engine.images[0].target, QRectF(1200, 100, 680, 400));
    QVERIFY(single.engine.images[0].image == board);

    // Two doubled rows at a time, each 2 x 2 square one pixel of the board.
    RecordingDevice doubled;
    {
        QPainter painter(&doubled);
        bt::drawReportPage(painter, 2, {game, rate, board, QString(), creditLine});
    }
    const auto& strips = doubled.engine.images;
    // At scale 2 there is one strip for each of the 400 board rows. The count is checked first
    // because a failed check leaves the test, so the indexing below stays in range.
    QCOMPARE(strips.size(), size_t(400));
    for (int y = 0; y < 400; ++y) {
        QCOMPARE(strips[size_t(y)].target, QRectF(2400, 200 + 2 * y, 1360, 2));
        const QImage& strip = strips[size_t(y)].image;
        for (int x = 0; x < 1360; ++x) {
            // Halving the column undoes the doubling: strip columns 680 to 699 must show board
            // columns 340 to 349, the black band. Both rows of the strip repeat the same board
            // row.
            const QRgb expected = board.pixel(x / 2, y);
            if (strip.pixel(x, 0) != expected || strip.pixel(x, 1) != expected) {
                QFAIL(qPrintable(QStringLiteral("strip %1, pixel %2").arg(y).arg(x)));
            }
        }
    }
}

// The layout is 2400 x 3400 units below 600 dpi and twice that from 600 dpi on. The factor is the
// smaller of width and height ratio, as in the A4 row: 4661 / 4800 = 0.971 is below 6716 / 6800 =
// 0.988, so the width decides.
void PuzzleReportTest::pageMapping_data() {
    QTest::addColumn<int>("resolution");
    QTest::addColumn<QRectF>("printable");
    QTest::addColumn<int>("pageScale");  // 0: no mapping
    QTest::addColumn<double>("factor");

    QTest::newRow("300 dpi, layout-sized page") << 300 << QRectF(0, 0, 3600, 5100) << 1 << 1.5;
    QTest::newRow("599 dpi stays at scale 1") << 599 << QRectF(0, 0, 2400, 3400) << 1 << 1.0;
    QTest::newRow("600 dpi, A4 less 1/4 inch margins, width decides")
        << 600 << QRectF(0, 0, 4661, 6716) << 2 << 4661.0 / 4800;
    QTest::newRow("600 dpi, Letter less 1/4 inch margins, height decides")
        << 600 << QRectF(0, 0, 4800, 6300) << 2 << 6300.0 / 6800;
    QTest::newRow("1200 dpi, exact 4800 page") << 1200 << QRectF(0, 0, 9600, 13600) << 2 << 2.0;
    QTest::newRow("72 dpi, A4") << 72 << QRectF(0, 0, 595, 842) << 1 << 842.0 / 3400;
    // 900 dots at 300 dpi are exactly 3 inches, the least width the scaled page may have; the next
    // row is one dot short and gets no mapping.
    QTest::newRow("3 inches wide is enough") << 300 << QRectF(0, 0, 900, 5000) << 1 << 0.375;
    QTest::newRow("just under 3 inches") << 300 << QRectF(0, 0, 899, 5000) << 0 << 0.0;
    // The limit applies to the page after scaling, not to the paper: 1200 / 3400 of 2400 units is
    // about 847 dots, or 2.8 inches, although the paper is 10 inches wide.
    QTest::newRow("short page shrinks the width") << 300 << QRectF(0, 0, 3000, 1200) << 0 << 0.0;
    QTest::newRow("empty area") << 600 << QRectF() << 0 << 0.0;
    QTest::newRow("no resolution") << 0 << QRectF(0, 0, 4800, 6800) << 0 << 0.0;
}

void PuzzleReportTest::pageMapping() {
    QFETCH(int, resolution);
    QFETCH(QRectF, printable);
    QFETCH(int, pageScale);
    QFETCH(double, factor);

    const auto mapping = bt::mapReportPage(resolution, printable);
    QCOMPARE(mapping.has_value(), pageScale != 0);
    // Rows with page scale 0 expect no mapping and end here, since there is no value to look into.
    if (!mapping) return;
    QCOMPARE(mapping->pageScale, pageScale);
    QCOMPARE(mapping->factor, factor);
}

void PuzzleReportTest::emptyGamePrintsData_data() {
    QTest::addColumn<int>("resolution");
    QTest::newRow("scale 1 (300 dpi)") << 300;
    QTest::newRow("scale 2 (1200 dpi)") << 1200;
}

void PuzzleReportTest::emptyGamePrintsData() {
    QFETCH(int, resolution);
    const QString file = path(QStringLiteral("empty-%1.pdf").arg(resolution));
    const auto printer = pdfPrinter(file, resolution);
    bt::Game game = reportGame(0);
    game.ratingItem = 0;
    // One millisecond is 2000000 cycles at this rate, so one cycle less has to be cut down to 0
    // and not rounded up to 1.
    game.searchCycles = 1999999;  // below one millisecond

    const Job job = print(*printer, game);
    QCOMPARE(job.result, bt::ReportResult::printed);
    QCOMPARE(job.messages, QStringList({"sending game to printer...", "game send to printer"}));
    QVERIFY(job.errors.isEmpty());
    // The closing message has to be sent while the animation still runs, and the flag has to be
    // off again when the job returns.
    QVERIFY(job.animatingAtLastMessage);
    QVERIFY(!job.animatingAfter);

    const std::vector<Word> words = pdfWords(file, unitsPerPoint);
    QVERIFY(findWord(words, QStringLiteral("Bricktowers"), QPointF(150, 100)));
    QCOMPARE(textAt(words, 150, 600, 2400), QStringLiteral("moves list"));
    QCOMPARE(textAt(words, 150, 3300, 2400), creditLine);
    struct Row {
        int y;
        QString label;
        QString value;
    };
    const Row rows[] = {
        {220, QStringLiteral("date"), dateText().simplified()},
        {270, QStringLiteral("level"), QStringLiteral("3")},
        {320, QStringLiteral("moves limit"), QStringLiteral("32")},
        {370, QStringLiteral("number of moves"), QStringLiteral("0")},
        {420, QStringLiteral("rating"), QStringLiteral("off")},
        {470, QStringLiteral("search time"), QStringLiteral("0 millisecs")},
    };
    for (const Row& row : rows) {
        QCOMPARE(textAt(words, 150, row.y, 500), row.label);
        QCOMPARE(textAt(words, 500, row.y, 2400), row.value);
    }
    // An empty list keeps its title but has no column headings.
    for (const char* heading : {"F", "T", "#"}) QCOMPARE(countWords(words, heading), 0);
    for (const Word& w : words) {
        // Between the title of the moves list at 600 and the credit line at 3300 the page has to
        // be blank.
        QVERIFY2(w.box.top() < 650 || w.box.top() > 3250, qPrintable(w.text));
    }
}

void PuzzleReportTest::titleNamesTheGame_data() {
    QTest::addColumn<int>("level");
    QTest::addColumn<uint>("deal");
    QTest::addColumn<QString>("title");
    QTest::newRow("level 3") << 3 << 0u << QStringLiteral("Bricktowers \u2013 level 3");
    QTest::newRow("level 7") << 7 << 0u << QStringLiteral("Bricktowers \u2013 level 7");
    // A deal of 0 stands for the level's own start and is left out of the title; any other number
    // is added after the level.
    QTest::newRow("deal 5-1234567")
        << 5 << 1234567u << QStringLiteral("Bricktowers \u2013 level 5, deal 1234567");
}

// The PDF's document information names the game; a second job on the same printer names its
// own game, not the first one's.
void PuzzleReportTest::titleNamesTheGame() {
    QFETCH(int, level);
    QFETCH(uint, deal);
    QFETCH(QString, title);
    const auto printer = pdfPrinter(path(QStringLiteral("first.pdf")), 300);
    QCOMPARE(print(*printer, reportGame(0)).result, bt::ReportResult::printed);
    // The file is named after the level alone, so the rows of the data table need different levels
    // to keep their files apart.
    const QString file = path(QStringLiteral("title-%1.pdf").arg(level));
    printer->setOutputFileName(file);
    bt::Game game = reportGame(0);
    game.level = static_cast<uint8_t>(level);
    game.deal = deal;
    // reportGame() built the table for level 3, so it is built again for the level set here.
    bt::buildMoveTable(game);
    QCOMPARE(print(*printer, game).result, bt::ReportResult::printed);
    QCOMPARE(pdfTitle(file), title);
}

// A deal's report names the deal beside the level; a level's own start keeps the level alone.
void PuzzleReportTest::dealNamedInTheLevelRow() {
    const QString file = path(QStringLiteral("deal.pdf"));
    const auto printer = pdfPrinter(file, 300);
    bt::Game game = reportGame(0);
    game.deal = 1234567;
    QCOMPARE(print(*printer, game).result, bt::ReportResult::printed);
    const std::vector<Word> words = pdfWords(file, unitsPerPoint);
    QCOMPARE(textAt(words, 150, 270, 500), QStringLiteral("level"));
    QCOMPARE(textAt(words, 500, 270, 2400), QStringLiteral("3, deal 1234567"));
    // The row below must stay in its place with its own value, whatever the deal adds to the level
    // row.
    QCOMPARE(textAt(words, 500, 320, 2400), QStringLiteral("32"));
}

void PuzzleReportTest::movesListColumnsAndLinks() {
    const QString file = path(QStringLiteral("moves31.pdf"));
    const auto printer = pdfPrinter(file, 300);
    const bt::Game game = reportGame(31, 5);
    QCOMPARE(print(*printer, game).result, bt::ReportResult::printed);

    const std::vector<Word> words = pdfWords(file, unitsPerPoint);
    struct Expected {
        QString text;
        int x, y;
    };
    const Expected expected[] = {
        {QStringLiteral("F"), 225, 700},
        {QStringLiteral("#"), 375, 700},
        {QStringLiteral("F"), 725, 700},
        {QStringLiteral("T"), 800, 700},
        {QStringLiteral("#"), 875, 700},
        {QStringLiteral("1"), 150, 775},
        {QStringLiteral("30"), 150, 2515},
        {QStringLiteral("31"), 650, 775},
        {QString::number(game.moveTable[31].src), 725, 775},
        {QString::number(game.moveTable[31].dst), 800, 775},
        {QString::number(game.moveTable[31].count), 875, 775},
        {QStringLiteral("L"), 450, 1015},
    };
    for (const Expected& e : expected) {
        QVERIFY2(findWord(words, e.text, QPointF(e.x, e.y)),
                 qPrintable(QStringLiteral("%1 at (%2, %3)").arg(e.text).arg(e.x).arg(e.y)));
    }
    // Each of the two columns has its own heading, and one move is linked.
    QCOMPARE(countWords(words, QStringLiteral("F")), 2);
    QCOMPARE(countWords(words, QStringLiteral("L")), 1);
    // Move 32 would stand one row below move 31, at 775 + 60 = 835; the list has to stop before
    // it.
    QVERIFY(!findWord(words, QStringLiteral("32"), QPointF(650, 835)));
}

void PuzzleReportTest::bothScalesPrintTheSamePage() {
    const bt::Game game = reportGame(31, 5);
    QImage pages[2];
    for (int s = 1; s <= 2; ++s) {
        const QString file = path(QStringLiteral("scale%1.pdf").arg(s));
        // 300 dpi gives page scale 1 and 1200 dpi page scale 2, on the same sheet. Rastered at 200
        // dpi, both come out with one pixel per layout unit and can be compared directly.
        const auto printer = pdfPrinter(file, s == 1 ? 300 : 1200);
        QCOMPARE(print(*printer, game).result, bt::ReportResult::printed);
        pages[s - 1] = pdfRaster(file, unitDpi);
        const QImage& page = pages[s - 1];
        // 12 x 17 inches at 200 dpi. This also stops the test on a null image before any pixel is
        // read.
        QCOMPARE(page.size(), QSize(2400, 3400));

        // The board picture: frame, inside, black band and the paper around it, probed two
        // pixels clear of every edge (the rasteriser may widen a picture by one pixel).
        struct Probe {
            QPoint at;
            QColor color;
        };
        // The picture covers x 1200 to 1879 and y 100 to 499. Its black band starts at 1200 + 340
        // = 1540, so 1537 is still green and 1542 black; the band ends at 1549, so 1552 is green
        // again.
        const Probe probes[] = {
            {{1202, 102}, frameRed},    {{1877, 497}, frameRed},  {{1237, 300}, frameRed},
            {{1243, 300}, insideGreen}, {{1300, 137}, frameRed},  {{1300, 143}, insideGreen},
            {{1537, 300}, insideGreen}, {{1542, 300}, black},     {{1547, 300}, black},
            {{1552, 300}, insideGreen}, {{1197, 300}, Qt::white}, {{1883, 300}, Qt::white},
            {{1500, 97}, Qt::white},    {{1500, 503}, Qt::white},
        };
        for (const Probe& p : probes) {
            QVERIFY2(page.pixelColor(p.at) == p.color,
                     qPrintable(QStringLiteral("scale %1 at (%2, %3): %4")
                                    .arg(s)
                                    .arg(p.at.x())
                                    .arg(p.at.y())
                                    .arg(page.pixelColor(p.at).name())));
        }
        // Blue only in the credit line's row; grey headings, black data.
        QVERIFY(countColor(page, QRect(150, 3300, 2000, 45), blue) > 500);
        QCOMPARE(countColor(page, QRect(0, 0, 2400, 3290), blue), 0);
        // The first column's F heading must have grey pixels and no black ones, and the cell of
        // move 1 below it the reverse. Exact counts work because the raster holds no blended
        // shades.
        QVERIFY(countColor(page, QRect(225, 700, 30, 45), grey) > 50);
        QCOMPARE(countColor(page, QRect(225, 700, 30, 45), black), 0);
        QVERIFY(countColor(page, QRect(225, 775, 30, 45), black) > 50);
        QCOMPARE(countColor(page, QRect(225, 775, 30, 45), grey), 0);
    }

    // Glyphs of the two pages are rendered at slightly different sizes; the rest matches.
    int differing = 0;
    for (int y = 0; y < 3400; ++y) {
        for (int x = 0; x < 2400; ++x) differing += pages[0].pixel(x, y) != pages[1].pixel(x, y);
    }
    // The limit is 40800 of 8160000 pixels, half a percent, which leaves room for glyph edges that
    // differ.
    QVERIFY2(differing < 2400 * 3400 / 200, qPrintable(QString::number(differing)));
}

void PuzzleReportTest::wholePageOnPaperSizes_data() {
    QTest::addColumn<QPageSize>("paper");
    QTest::addColumn<int>("resolution");
    QTest::newRow("A4, 600 dpi") << QPageSize(QPageSize::A4) << 600;
    QTest::newRow("Letter, 600 dpi") << QPageSize(QPageSize::Letter) << 600;
    QTest::newRow("Letter, 300 dpi") << QPageSize(QPageSize::Letter) << 300;
}

void PuzzleReportTest::wholePageOnPaperSizes() {
    QFETCH(QPageSize, paper);
    QFETCH(int, resolution);
    const QString file = path(QStringLiteral("paper-%1-%2.pdf").arg(paper.key()).arg(resolution));
    // This test keeps the default margins, so the page has to be fitted into a smaller printable
    // area than the sheet.
    const auto printer = pdfPrinter(file, resolution, paper, true);
    QCOMPARE(print(*printer, reportGame(31, 5)).result, bt::ReportResult::printed);

    const QSizeF points = paper.size(QPageSize::Point);
    // A factor of 1 leaves the boxes in points, the unit in which the paper's size is taken for
    // the check that no word leaves the sheet.
    const std::vector<Word> words = pdfWords(file, 1.0);
    QVERIFY(!words.empty());
    for (const Word& w : words) {
        QVERIFY2(QRectF(QPointF(0, 0), points).contains(w.box), qPrintable(w.text));
    }
    const auto first = [&](const QString& text) {
        const auto it =
            std::find_if(words.begin(), words.end(), [&](const Word& w) { return w.text == text; });
        // A missing word gives a negative position. The check on title and credit below therefore
        // also fails when either was not found.
        return it == words.end() ? QPointF(-1, -1) : it->box.topLeft();
    };
    const QPointF title = first(QStringLiteral("Bricktowers"));
    const QPointF date = first(QStringLiteral("date"));
    const QPointF search = first(QStringLiteral("search"));
    const QPointF credit = first(QStringLiteral("Made"));
    QVERIFY(title.y() >= 0 && credit.y() > title.y());
    // Undistorted: the date value lies 350 units right, the search row 250 units below.
    QPointF value(1e9, -1);
    for (const Word& w : words) {
        if (std::abs(w.box.top() - date.y()) < 1 && w.box.left() > date.x() + 1 &&
            w.box.left() < value.x()) {
            value = w.box.topLeft();
        }
    }
    // The title is at y = 100 and the credit line at 3300, so their distance is 3200 units and
    // gives the size of a unit in points. It is measured down the page; using it across as well
    // shows that both directions are scaled alike.
    const double unit = (credit.y() - title.y()) / 3200;
    QVERIFY(std::abs((value.x() - date.x()) - 350 * unit) < 1.5);
    QVERIFY(std::abs((search.y() - date.y()) - 250 * unit) < 1.5);
}

void PuzzleReportTest::unknownPageFormat() {
    const QString file = path(QStringLiteral("tiny.pdf"));
    const auto printer = pdfPrinter(
        file, 600,
        QPageSize(QSizeF(2, 2), QPageSize::Inch, QStringLiteral("tiny"), QPageSize::ExactMatch));
    // Fitting the layout's height into 2 inches leaves it about 1.4 inches wide, less than the 3
    // inches the page mapping asks for.
    const Job job = print(*printer, reportGame(7));
    QCOMPARE(job.result, bt::ReportResult::unknownPageFormat);
    QCOMPARE(job.messages, QStringList({"sending game to printer...", "unknown page format"}));
    QVERIFY(job.errors.isEmpty());
    QVERIFY(!job.animatingAfter);
    // The refusal has to come before the printer is opened, so that no empty file is left behind.
    QVERIFY(!QFile::exists(file));
}

void PuzzleReportTest::printerFailure() {
    // The folder does not exist, so the printer cannot create its file and the job fails when it
    // starts.
    const QString file = path(QStringLiteral("missing-dir/report.pdf"));
    const auto printer = pdfPrinter(file, 600);
    const Job job = print(*printer, reportGame(7));
    QCOMPARE(job.result, bt::ReportResult::printerFailed);
    QCOMPARE(job.messages, QStringList({"sending game to printer...", "printing failed"}));
    QCOMPARE(job.errors.size(), 1);
    // The error has to name the file, while the message line keeps its short text.
    QVERIFY2(job.errors[0].contains(file), qPrintable(job.errors[0]));
    QVERIFY(!job.animatingAfter);
}

void PuzzleReportTest::twoPrintsAreIdentical() {
    const bt::Game game = reportGame(12, 3);
    const auto printer = pdfPrinter(path(QStringLiteral("first.pdf")), 600);
    QCOMPARE(print(*printer, game).result, bt::ReportResult::printed);
    // The same printer is used again, so anything the first job left set on it would show in the
    // second page.
    printer->setOutputFileName(path(QStringLiteral("second.pdf")));
    const Job second = print(*printer, game);
    QCOMPARE(second.result, bt::ReportResult::printed);
    QVERIFY(!second.animatingAfter);

    const QImage first = pdfRaster(path(QStringLiteral("first.pdf")), 100);
    // Two failed rasters would both be null and compare equal, so the first is checked on its own.
    // Pages are compared as pixels because a PDF also holds data, such as its creation time, that
    // differs between runs.
    QVERIFY(!first.isNull());
    QVERIFY(first == pdfRaster(path(QStringLiteral("second.pdf")), 100));
}

void PuzzleReportTest::printerSetupWithoutPrinters() {
    int printDialogs = 0;
    QString offered;
    bt::ReportPrinter::Dialogs dialogs;
    dialogs.printersAvailable = [] { return false; };
    // The comma counts the call and then answers that the dialog was accepted. The count has to
    // stay 0, as without printers the file dialog takes its place.
    dialogs.printDialog = [&](QPrinter&, QWidget*) { return ++printDialogs, true; };
    // The answer is read at each call, so the test changes it through this variable; an empty name
    // stands for a cancelled dialog.
    dialogs.pdfFileName = [&](QWidget*, const QString&) { return offered; };
    bt::ReportPrinter reportPrinter(dialogs);
    reportPrinter.printer().setOutputFormat(QPrinter::PdfFormat);
    bool animating = false;
    bt::ReportSink sink;
    QStringList messages;
    sink.message = [&](const QString& text) { messages << text; };

    // Printing before any set-up asks for the file; cancelling it does nothing at all.
    QCOMPARE(reportPrinter.print(nullptr, reportGame(3), rate, testBoard(), animating, sink),
             bt::ReportResult::cancelled);
    // A cancelled print must not announce anything or start the animation, unlike a failed one,
    // which sends messages.
    QVERIFY(messages.isEmpty());
    QVERIFY(!animating);

    offered = path(QStringLiteral("chosen.pdf"));
    // Set-up asks for a file and stores it in the printer, but prints nothing.
    QVERIFY(reportPrinter.setup(nullptr));
    QCOMPARE(printDialogs, 0);
    QCOMPARE(reportPrinter.printer().outputFormat(), QPrinter::PdfFormat);
    QCOMPARE(reportPrinter.printer().outputFileName(), offered);
    QCOMPARE(reportPrinter.print(nullptr, reportGame(3), rate, testBoard(), animating, sink),
             bt::ReportResult::printed);
    QVERIFY(QFile::exists(offered));

    // Cancelling the file dialog keeps the file chosen before.
    offered.clear();
    // The name has to be checked for being empty before it is stored, otherwise cancelling would
    // wipe the earlier choice.
    QVERIFY(!reportPrinter.setup(nullptr));
    QCOMPARE(reportPrinter.printer().outputFileName(), path(QStringLiteral("chosen.pdf")));
}

void PuzzleReportTest::printerSetupWithPrinters() {
    QPrinter* seen = nullptr;
    bool accept = true;
    bt::ReportPrinter::Dialogs dialogs;
    dialogs.printersAvailable = [] { return true; };
    dialogs.printDialog = [&](QPrinter& printer, QWidget*) {
        seen = &printer;
        return accept;
    };
    // The return type is written out because the body has no return statement. Reaching this
    // dialog ends the program, since with printers present set-up must use the print dialog.
    dialogs.pdfFileName = [](QWidget*, const QString&) -> QString {
        qFatal("no file dialog with printers");
    };
    bt::ReportPrinter reportPrinter(dialogs);
    QVERIFY(reportPrinter.setup(nullptr));
    // The dialog has to work on the report printer's own QPrinter and not on a copy, or the user's
    // choices would be lost.
    QCOMPARE(seen, &reportPrinter.printer());
    accept = false;
    QVERIFY(!reportPrinter.setup(nullptr));
}

// Without a printer no report replaces an earlier one unasked: every print asks for its file,
// offering a name after the level in the folder chosen last.
void PuzzleReportTest::everyPrintWithoutPrintersAsksForItsFile() {
    QStringList suggested;
    QString answer;
    bt::ReportPrinter::Dialogs dialogs;
    dialogs.printersAvailable = [] { return false; };
    dialogs.pdfFileName = [&](QWidget*, const QString& offered) {
        suggested << offered;
        return answer;
    };
    bt::ReportPrinter reportPrinter(dialogs);
    bool animating = false;
    // Neither callback is set, so printing and cancelling have to work with an empty sink.
    const bt::ReportSink sink;
    const auto atLevel = [](int level) {
        bt::Game game = reportGame(3);
        game.level = static_cast<uint8_t>(level);
        bt::buildMoveTable(game);
        return game;
    };

    answer = path(QStringLiteral("first.pdf"));
    QCOMPARE(reportPrinter.print(nullptr, atLevel(7), rate, testBoard(), animating, sink),
             bt::ReportResult::printed);
    answer = path(QStringLiteral("second.pdf"));
    QCOMPARE(reportPrinter.print(nullptr, atLevel(2), rate, testBoard(), animating, sink),
             bt::ReportResult::printed);
    answer.clear();
    QCOMPARE(reportPrinter.print(nullptr, atLevel(7), rate, testBoard(), animating, sink),
             bt::ReportResult::cancelled);
    // Nothing has been chosen before the first print, so it is offered the home folder. The second
    // is offered the folder of first.pdf with the new level's name. The third is offered that
    // folder again, and its name follows level 7, not the file chosen last.
    QCOMPARE(suggested,
             QStringList({QDir::home().filePath(QStringLiteral("bricktowers-level7.pdf")),
                          path(QStringLiteral("bricktowers-level2.pdf")),
                          path(QStringLiteral("bricktowers-level7.pdf"))}));
    QVERIFY(QFile::exists(path(QStringLiteral("first.pdf"))));
    QVERIFY(QFile::exists(path(QStringLiteral("second.pdf"))));
}

// Fonts, painting and printers need a GUI application object, so the plain QTEST_MAIN is used and
// not the variant without a GUI.
QTEST_MAIN(PuzzleReportTest)
#include "puzzle_report_test.moc"
