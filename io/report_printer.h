// The printer the report goes to: chosen in the toolkit's print dialog, or a PDF file where
// the machine has no printer.
#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "io/puzzle_report.h"

class QPrinter;
class QWidget;

namespace bt {

class ReportPrinter {
  public:
    // The dialogs and the printer query, replaceable so that tests need no user.
    struct Dialogs {
        std::function<bool()> printersAvailable;
        std::function<bool(QPrinter&, QWidget*)> printDialog;  // true when accepted
        std::function<QString(QWidget*)> pdfFileName;          // empty when cancelled
    };

    ReportPrinter();  // the toolkit's own dialogs
    explicit ReportPrinter(Dialogs dialogs);
    ~ReportPrinter();
    ReportPrinter(const ReportPrinter&) = delete;
    ReportPrinter& operator=(const ReportPrinter&) = delete;

    QPrinter& printer() { return *printer_; }

    // The printer set-up: the print dialog on the shared printer, or, without any printer,
    // the choice of a PDF file. False when the user cancels; the settings then stay.
    bool setup(QWidget* parent);

    // Prints the report with the settings of the last set-up. Output to a PDF file not yet
    // named asks for the file first; cancelling that prints nothing and says nothing.
    ReportResult print(QWidget* parent, const Game& game, double ticksPerMicrosecond,
                       const QImage& boardBitmap, bool& animating, const ReportSink& sink,
                       const ReportOptions& options = {});

  private:
    bool choosePdfFile(QWidget* parent);

    Dialogs dialogs_;
    std::unique_ptr<QPrinter> printer_;
};

}  // namespace bt
