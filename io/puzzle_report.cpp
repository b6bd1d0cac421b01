// The printed report's page layout, its mapping onto a printer and the print job.
#include "io/puzzle_report.h"

#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>
#include <QPrinter>
#include <algorithm>
#include <cstdint>

#include "core/cycle_timer.h"
#include "core/rating.h"

namespace bt {

namespace {

// Offsets of the five fields inside one block of the moves list, in scale 1 units: the move's
// number, the values under F, T and #, and the L mark. They are added to the block's left edge and
// multiplied by the page scale where they are used.
constexpr int reportColumns[5] = {0, 75, 150, 225, 300};
// Also the divisor that turns a move's number into its block and its row, so changing it alters
// where the headings appear and how far down the page the list reaches.
constexpr int movesPerColumn = 30;
constexpr double minimumLayoutInches = 3.0;

const QColor black(0, 0, 0);
const QColor grey(96, 96, 96);
const QColor blue(0, 0, 255);

// Layout heights are cell heights: the pixel size is the largest whose ascent + descent fits
// the cell, measured in logical units (45 units give 40-pixel Liberation Sans).
QFont cellFont(int cellHeight, bool bold) {
    // Sizes are set in pixels, not points, so that the text follows the painter's scale and not
    // the resolution of the device. The style hint picks another sans serif face where Arial is
    // absent. The loop walks down from the cell height and stops at the first size that fits; if
    // none does, the font stays at 2 pixels.
    QFont font(QStringLiteral("Arial"));
    font.setStyleHint(QFont::SansSerif);
    font.setBold(bold);
    for (int px = cellHeight; px > 1; --px) {
        font.setPixelSize(px);
        const QFontMetricsF fm(font);
        if (fm.ascent() + fm.descent() <= cellHeight) break;
    }
    return font;
}

// Text placed by its top-left corner; the page behind it is left as it is.
void textOut(QPainter& painter, int x, int y, const QString& text) {
    // The rectangle has no size and serves only as an anchor; TextDontClip lets the text run out
    // of it to the right and downwards. Font and pen are those the caller has set.
    painter.drawText(QRectF(x, y, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, text);
}

// Sets font and pen together, and both stay until the next call. cellHeight must already include
// the page scale, because nothing is multiplied here.
void setStyle(QPainter& painter, int cellHeight, const QColor& color, bool bold = false) {
    painter.setFont(cellFont(cellHeight, bold));
    painter.setPen(color);
}

// Prints moves 1 to lastMove in blocks of thirty, top to bottom and then to the right. The font is
// the caller's; only the pen is changed here, and it is left changed. With no moves, not even a
// heading is drawn.
void drawMovesList(QPainter& painter, int s, const Game& game) {
    // A count above the list's size is cut here, so a damaged lastMove cannot lead the loop past
    // the list.
    const int last = std::min<int>(game.lastMove, kMoveListSize);
    int base = 0;
    for (int i = 1; i <= last; ++i) {
        // True for moves 1, 31, 61 and so on, the first of each block, which set the left edge for
        // the moves that follow. Move 31 at scale 1 gives 150 + 500 * (30 / 30) = 650; the integer
        // division keeps that edge up to move 60.
        if (i % movesPerColumn == 1) {
            base = 150 * s + 500 * s * ((i - 1) / movesPerColumn);
            painter.setPen(grey);
            textOut(painter, base + reportColumns[1] * s, 700 * s, QStringLiteral("F"));
            textOut(painter, base + reportColumns[2] * s, 700 * s, QStringLiteral("T"));
            textOut(painter, base + reportColumns[3] * s, 700 * s, QStringLiteral("#"));
        }
        // Rows are 60 units apart and start again in each block: moves 1 and 31 both lie at 775,
        // move 30 at 29 * 60 + 775 = 2515.
        const int y = s * (((i - 1) % movesPerColumn) * 60 + 775);
        painter.setPen(grey);
        textOut(painter, base + reportColumns[0] * s, y, QString::number(i));

        // An index beyond the table (a damaged list) prints as an empty move, never reads past it.
        const int index = game.moveList[i].moveIndex;
        const Move move = index <= kMoveTableMax ? game.moveTable[index] : Move{};
        painter.setPen(black);
        textOut(painter, base + reportColumns[1] * s, y, QString::number(move.src));
        textOut(painter, base + reportColumns[2] * s, y, QString::number(move.dst));
        textOut(painter, base + reportColumns[3] * s, y, QString::number(move.count));
        if (game.moveList[i].link != 0) {
            textOut(painter, base + reportColumns[4] * s, y, QStringLiteral("L"));
        }
    }
}

// Draws the picture at the right of the page head, or nothing when there is none. The conversion
// to RGB32 comes first because the doubling below reads each pixel as one 32-bit value.
void drawBoardPicture(QPainter& painter, int s, const QImage& boardBitmap) {
    if (boardBitmap.isNull()) return;
    const QImage board = boardBitmap.format() == QImage::Format_RGB32
                             ? boardBitmap
                             : boardBitmap.convertToFormat(QImage::Format_RGB32);
    if (s == 1) {
        painter.drawImage(QPoint(1200, 100), board);
        return;
    }
    // One strip of two rows, twice the board's width, is refilled and drawn for every row of the
    // board.
    QImage rows(2 * board.width(), 2, QImage::Format_RGB32);
    for (int y = 0; y < board.height(); ++y) {
        const auto* src = reinterpret_cast<const uint32_t*>(board.constScanLine(y));
        // The row pointers are fetched anew on each pass because scanLine() detaches an image
        // whose data is shared. If the paint engine still holds the strip drawn before, the new
        // pixels then go into a fresh copy and not into the held one.
        auto* upper = reinterpret_cast<uint32_t*>(rows.scanLine(0));
        auto* lower = reinterpret_cast<uint32_t*>(rows.scanLine(1));
        for (int x = 0; x < board.width(); ++x) {
            // Source pixel 3 fills positions 6 and 7 of both rows, which makes the 2 x 2 square.
            upper[2 * x] = upper[2 * x + 1] = src[x];
            lower[2 * x] = lower[2 * x + 1] = src[x];
        }
        // The corner is twice the (1200, 100) of scale 1. Source row 5 lands at 210 and covers 210
        // and 211, so the strips meet without gap or overlap.
        painter.drawImage(QPoint(2400, 200 + 2 * y), rows);
    }
}

// Clears the flag on every way out of the print job.
class AnimatingScope {
  public:
    // Holds a reference, so the flag must outlive this object. The destructor sets false and not
    // the earlier value, so scopes on the same flag must not be nested.
    explicit AnimatingScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~AnimatingScope() { flag_ = false; }
    // A copy would clear the flag when it is destroyed, while the first object is still in use.
    AnimatingScope(const AnimatingScope&) = delete;
    AnimatingScope& operator=(const AnimatingScope&) = delete;

  private:
    bool& flag_;
};

// Gives the reason as a clause without a full stop, because printReport puts it into a sentence of
// its own. The output format decides whether a file or a printer is named.
QString printerTarget(const QPrinter& printer) {
    if (printer.outputFormat() == QPrinter::PdfFormat) {
        return printer.outputFileName().isEmpty()
                   ? QStringLiteral("no output file is chosen")
                   : QStringLiteral("the file \"%1\" cannot be written")
                         .arg(printer.outputFileName());
    }
    return QStringLiteral("the printer \"%1\" refused the job").arg(printer.printerName());
}

// Either function of a ReportSink may be left empty; calling an empty std::function would throw.
void report(const std::function<void(const QString&)>& to, const QString& text) {
    if (to) to(text);
}

}  // namespace

QString defaultCreditLine() {
    // The macro must expand to a string literal, since QStringLiteral builds its text at compile
    // time.
    return QStringLiteral(BRICKTOWERS_CREDIT_LINE);
}

void drawReportPage(QPainter& painter, int pageScale, const ReportContent& content) {
    const int s = pageScale;
    const Game& game = content.game;

    // Each part of the page sets its own style before it draws, so the parts do not depend on what
    // the one before left behind.
    setStyle(painter, 90 * s, black);
    textOut(painter, 150 * s, 100 * s, QStringLiteral("Bricktowers"));

    // The rating indexes a table of names, so a value outside 0 to 3 is moved to the nearer end: 7
    // prints the name at index 3.
    const int rating = std::clamp<int>(game.ratingItem, 0, 3);
    // Deal 0 stands for a game without a deal number and prints the level alone. The number of
    // moves is lastMove as stored, while the list further down is cut at its table's size.
    const QString rows[6][2] = {
        {QStringLiteral("date"), content.date},
        {QStringLiteral("level"),
         game.deal == 0 ? QString::number(game.level)
                        : QStringLiteral("%1, deal %2").arg(game.level).arg(game.deal)},
        {QStringLiteral("moves limit"), QString::number(game.maxMoves)},
        {QStringLiteral("number of moves"), QString::number(game.lastMove)},
        {QStringLiteral("rating"), QString::fromLatin1(ratingNames[rating])},
        {QStringLiteral("search time"),
         QString::number(reportMilliseconds(game.searchCycles, content.ticksPerMicrosecond)) +
             QStringLiteral("  millisecs")},
    };
    setStyle(painter, 45 * s, black);
    for (int r = 0; r < 6; ++r) {
        textOut(painter, 150 * s, (220 + 50 * r) * s, rows[r][0]);
        textOut(painter, 500 * s, (220 + 50 * r) * s, rows[r][1]);
    }

    setStyle(painter, 60 * s, black);
    textOut(painter, 150 * s, 600 * s, QStringLiteral("moves list"));
    // drawMovesList sets no font, so this must come before it; its 45-unit cells fit the list's
    // step of 60.
    setStyle(painter, 45 * s, black);
    drawMovesList(painter, s, game);

    setStyle(painter, 45 * s, blue, true);
    textOut(painter, 150 * s, 3300 * s, content.creditLine);

    drawBoardPicture(painter, s, content.boardBitmap);
}

std::optional<ReportPageMapping> mapReportPage(int resolution, const QRectF& printableArea) {
    // An unusable resolution or area ends here, before either is used in the sums below.
    if (resolution <= 0 || !printableArea.isValid() || printableArea.isEmpty()) return {};
    const int s = resolution >= 600 ? 2 : 1;
    // The smaller ratio wins, so both directions fit. At 600 dpi with 4800 x 6600 printable pixels
    // the page is 4800 x 6800 units: the ratios are 1 and about 0.97, and 0.97 is used.
    const double factor = std::min(printableArea.width() / (kReportPageWidth * s),
                                   printableArea.height() / (kReportPageHeight * s));
    // Tests the width the layout really gets, which may be less than the area's when the height
    // sets the factor. At 300 dpi an area of 800 x 1200 gives a factor of 1/3 and 800 pixels,
    // below the 900 needed, so there is no mapping.
    if (kReportPageWidth * s * factor < minimumLayoutInches * resolution) return {};
    return ReportPageMapping{s, factor};
}

QString reportTitle(const Game& game) {
    const QString title = QStringLiteral("Bricktowers \u2013 level %1").arg(game.level);
    return game.deal == 0 ? title : title + QStringLiteral(", deal %1").arg(game.deal);
}

ReportResult printReport(QPrinter& printer, const Game& game, double ticksPerMicrosecond,
                         const QImage& boardBitmap, bool& animating, const ReportSink& sink,
                         const ReportOptions& options) {
    report(sink.message, QStringLiteral("sending game to printer..."));
    const AnimatingScope busy(animating);

    // The orientation comes before the page rectangle is read, because turning the page changes
    // that rectangle. The document name has to be set before begin() starts the job.
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setDocName(reportTitle(game));
    const std::optional<ReportPageMapping> mapping =
        mapReportPage(printer.resolution(), printer.pageRect(QPrinter::DevicePixel));
    // This refusal reaches the message line only, not the error box, and no print job has been
    // started yet.
    if (!mapping) {
        report(sink.message, QStringLiteral("unknown page format"));
        return ReportResult::unknownPageFormat;
    }

    const QDate date = options.date.isNull() ? QDate::currentDate() : options.date;
    // The content keeps references to the game and the picture, so both must stay alive and
    // unchanged until the page is drawn; the date and the credit line are held as strings of its
    // own.
    const ReportContent content{game, ticksPerMicrosecond, boardBitmap,
                                QLocale::system().toString(date, QLocale::ShortFormat),
                                options.creditLine};

    QPainter painter;
    if (!painter.begin(&printer)) {
        report(sink.message, QString::fromLatin1(kMsgPrintFailed));
        report(sink.error,
               QStringLiteral("The report could not be printed: %1.").arg(printerTarget(printer)));
        return ReportResult::printerFailed;
    }
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::LosslessImageRendering);  // the board's pixels, not JPEG
    // The printer's engine keeps the pen of its last job, and a painter takes a pen equal to its
    // default as no change: start from another pen so that the first black reaches the engine.
    painter.setPen(Qt::NoPen);
    // Comes after begin(), which resets the painter's transformation. From here one logical unit
    // covers `factor` device pixels.
    painter.scale(mapping->factor, mapping->factor);
    drawReportPage(painter, mapping->pageScale, content);
    // The painter is ended by hand and not left to its destructor, so that the result and the
    // printer's final state can be checked before success is reported.
    const bool ended = painter.end();
    if (!ended || printer.printerState() == QPrinter::Error) {
        report(sink.message, QString::fromLatin1(kMsgPrintFailed));
        report(sink.error, QStringLiteral("The report could not be printed: the print job "
                                          "failed while printing on %1.")
                               .arg(printer.outputFormat() == QPrinter::PdfFormat
                                        ? QStringLiteral("\"%1\"").arg(printer.outputFileName())
                                        : QStringLiteral("\"%1\"").arg(printer.printerName())));
        return ReportResult::printerFailed;
    }
    report(sink.message, QStringLiteral("game send to printer"));
    return ReportResult::printed;
}

}  // namespace bt
