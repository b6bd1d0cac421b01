// The report's printer: set-up through the print dialog or a PDF file, and printing on it.
#include "io/report_printer.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <utility>

namespace bt {

namespace {

// Fills all three dialog functions with Qt's own. None of them holds any state, so the returned
// object can be moved and kept freely.
ReportPrinter::Dialogs toolkitDialogs() {
    ReportPrinter::Dialogs dialogs;
    dialogs.printersAvailable = [] { return !QPrinterInfo::availablePrinters().isEmpty(); };
    dialogs.printDialog = [](QPrinter& printer, QWidget* parent) {
        // The dialog works on the printer passed in, so the accepted settings are already there
        // when it returns true.
        QPrintDialog dialog(&printer, parent);
        return dialog.exec() == QDialog::Accepted;
    };
    // Qt's save dialog asks before it replaces a file.
    dialogs.pdfFileName = [](QWidget* parent, const QString& suggested) {
        QFileDialog dialog(parent, QStringLiteral("print to PDF file"));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        // A name typed without an ending gets one: "report" becomes "report.pdf".
        dialog.setDefaultSuffix(QStringLiteral("pdf"));
        dialog.setNameFilter(QStringLiteral("PDF files (*.pdf)"));
        // The suggestion is a full path, which the dialog takes in two parts, the folder and the
        // name.
        const QFileInfo file(suggested);
        dialog.setDirectory(file.absolutePath());
        dialog.selectFile(file.fileName());
        if (dialog.exec() != QDialog::Accepted) return QString();
        // value(0) yields an empty string for an empty list, which the caller treats as a
        // cancelled dialog.
        return dialog.selectedFiles().value(0);
    };
    return dialogs;
}

}  // namespace

ReportPrinter::ReportPrinter() : ReportPrinter(toolkitDialogs()) {}

// A high-resolution printer works in the device's own pixels, which decide the page scale.
ReportPrinter::ReportPrinter(Dialogs dialogs)
    : dialogs_(std::move(dialogs)), printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
    printer_->setPageOrientation(QPageLayout::Portrait);
}

// Defined here, where QPrinter is a complete type; the header only declares it, and the unique_ptr
// needs the full type to delete it.
ReportPrinter::~ReportPrinter() = default;

QString ReportPrinter::suggestedPdfName(int level) {
    return QStringLiteral("bricktowers-level%1.pdf").arg(level);
}

bool ReportPrinter::printersAvailable() const {
    // A function left empty counts as no printer. The query runs at every call, so a printer added
    // or removed meanwhile is noticed.
    return dialogs_.printersAvailable && dialogs_.printersAvailable();
}

// Nothing is changed until a name is there, so cancelling leaves the folder, format and file name
// as they were. A missing dialog function acts like a cancelled one.
bool ReportPrinter::choosePdfFile(QWidget* parent, const QString& suggested) {
    const QString fileName =
        dialogs_.pdfFileName ? dialogs_.pdfFileName(parent, suggested) : QString();
    if (fileName.isEmpty()) return false;
    folder_->remember(fileName);
    printer_->setOutputFormat(QPrinter::PdfFormat);
    printer_->setOutputFileName(fileName);
    return true;
}

bool ReportPrinter::setup(QWidget* parent) {
    if (!printersAvailable()) {
        // An earlier PDF's name is offered again, but in the folder used last. Before the first
        // choice no game is at hand, so the name for level 1 serves.
        const QString last = printer_->outputFileName();
        return choosePdfFile(
            parent,
            folder_->filePath(last.isEmpty() ? suggestedPdfName(1) : QFileInfo(last).fileName()));
    }
    return dialogs_.printDialog && dialogs_.printDialog(*printer_, parent);
}

ReportResult ReportPrinter::print(QWidget* parent, const Game& game, double ticksPerMicrosecond,
                                  const QImage& boardBitmap, bool& animating,
                                  const ReportSink& sink, const ReportOptions& options) {
    // A file is also asked for when printers exist but the format is PDF and no file is named.
    // Cancelling returns before printReport, so neither `animating` nor the sink is touched.
    if (!printersAvailable() ||
        (printer_->outputFormat() == QPrinter::PdfFormat && printer_->outputFileName().isEmpty())) {
        if (!choosePdfFile(parent, folder_->filePath(suggestedPdfName(game.level))))
            return ReportResult::cancelled;
    }
    return printReport(*printer_, game, ticksPerMicrosecond, boardBitmap, animating, sink, options);
}

}  // namespace bt
