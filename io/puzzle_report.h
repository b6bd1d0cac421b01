// The printed report: the game's data, its moves and the board picture on one page.
#pragma once

#include <QDate>
#include <QImage>
#include <QRectF>
#include <QString>
#include <functional>
#include <optional>

#include "core/game_state.h"

class QPainter;
class QPrinter;

namespace bt {

inline constexpr int kReportPageWidth = 2400;   // logical units at page scale 1
inline constexpr int kReportPageHeight = 3400;  // the credit line ends at 3345

// The maker's credit line printed at the foot of the page, fixed when the program is built.
QString defaultCreditLine();

// The document's title, which a PDF keeps as its Title and a printer's queue shows as the job:
// "Bricktowers – level 3", for a deal "Bricktowers – level 5, deal 1234567".
QString reportTitle(const Game& game);

// Everything the page shows, gathered before the print job starts.
struct ReportContent {
    const Game& game;
    double ticksPerMicrosecond;
    const QImage& boardBitmap;
    QString date;  // formatted already
    QString creditLine;
};

// Draws the page in logical units: every figure of the layout is multiplied by pageScale (1 or
// 2). The board picture is drawn one unit per pixel at scale 1, and at scale 2 two rows at a
// time as 2 x 2 squares, so no more than two doubled rows are ever held.
void drawReportPage(QPainter& painter, int pageScale, const ReportContent& content);

// How the logical page lies on a device: pageScale 1 (a page 2400 units wide) below 600 dpi,
// 2 (4800 units) from 600 dpi, and `factor` device pixels per logical unit, the largest that
// fits the whole layout into the printable area without distorting it.
struct ReportPageMapping {
    int pageScale = 1;
    double factor = 1.0;
};

// No mapping when the printable area is empty or the layout would come out less than three
// inches wide: its smallest text, 45 of 2400 units, would then be below four points.
std::optional<ReportPageMapping> mapReportPage(int resolution, const QRectF& printableArea);

struct ReportSink {
    std::function<void(const QString&)> message;  // the main window's message line
    std::function<void(const QString&)> error;    // the application's error box
};

enum class ReportResult { printed, unknownPageFormat, printerFailed, cancelled };

// The message line after a failed print, beside the error box, so that it does not keep
// saying that the game is on its way.
inline constexpr const char* kMsgPrintFailed = "printing failed";

struct ReportOptions {
    QString creditLine = defaultCreditLine();
    QDate date;  // today when null
};

// One job of one portrait page on the printer as it is set up. `animating` is true while the
// report is made and false again on every way out, failures included; a failure of the printer
// goes to sink.error and is not retried.
ReportResult printReport(QPrinter& printer, const Game& game, double ticksPerMicrosecond,
                         const QImage& boardBitmap, bool& animating, const ReportSink& sink,
                         const ReportOptions& options = {});

}  // namespace bt
