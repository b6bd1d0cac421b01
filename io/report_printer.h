// The printer the report goes to: chosen in the toolkit's print dialog, or a PDF file where
// the machine has no printer, asked for at every print.
#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <utility>

#include "io/puzzle_report.h"
#include "io/recent_folder.h"

class QPrinter;
class QWidget;

namespace bt {

class ReportPrinter {
  public:
    // The dialogs and the printer query, replaceable so that tests need no user.
    struct Dialogs {
        std::function<bool()> printersAvailable;
        std::function<bool(QPrinter&, QWidget*)> printDialog;  // true when accepted
        // The PDF file to print to, offering `suggested` (a full path); empty when cancelled.
        std::function<QString(QWidget*, const QString& suggested)> pdfFileName;
    };

    ReportPrinter();  // the toolkit's own dialogs
    explicit ReportPrinter(Dialogs dialogs);
    ~ReportPrinter();
    ReportPrinter(const ReportPrinter&) = delete;
    ReportPrinter& operator=(const ReportPrinter&) = delete;

    QPrinter& printer() { return *printer_; }
    // The folder the PDF file dialog starts in, shared with the window's other file dialogs.
    void setRecentFolder(std::shared_ptr<RecentFolder> folder) {
        if (folder) folder_ = std::move(folder);
    }

    // The printer set-up: the print dialog on the shared printer, or, without any printer,
    // the choice of a PDF file, which the next print offers again. False when the user
    // cancels; the settings then stay.
    bool setup(QWidget* parent);

    // Prints the report with the settings of the last set-up. Without a printer every print
    // asks for its PDF file, offering bricktowers-level<L>.pdf in the folder used last, so
    // that no earlier report is replaced unasked; cancelling prints nothing and says nothing.
    ReportResult print(QWidget* parent, const Game& game, double ticksPerMicrosecond,
                       const QImage& boardBitmap, bool& animating, const ReportSink& sink,
                       const ReportOptions& options = {});

    // The name a print without a printer offers: bricktowers-level<L>.pdf.
    static QString suggestedPdfName(int level);

  private:
    bool printersAvailable() const;
    bool choosePdfFile(QWidget* parent, const QString& suggested);

    Dialogs dialogs_;
    std::unique_ptr<QPrinter> printer_;
    std::shared_ptr<RecentFolder> folder_ = std::make_shared<RecentFolder>();
};

}  // namespace bt
