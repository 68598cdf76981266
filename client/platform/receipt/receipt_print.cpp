/*
 * Turns a loaded ReceiptReport into one printed page: PrintReport takes the default printer or,
 * when there is none, a new PDF file, and renders the report onto the device the printing module
 * opens. PrintReceipt wraps this for windows, loading the template first and turning each outcome
 * into a message box. Template and PDF paths are built from the program directory.
 */
#include "client/platform/receipt/receipt_print.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QPagedPaintDevice>

#include "client/core/state/program_dir.h"
#include "client/platform/message_boxes.h"
#include "client/platform/print/printer.h"

namespace marlo::receipt {
namespace {

QString ProgramDir() { return QString::fromStdString(ProgramDirectory()); }

// receipt-YYYYMMDD-hhmmss.pdf, with -2, -3 ... when that second already has one.
QString NewPdfPath(const QDir& folder) {
  const QString stem = QStringLiteral("receipt-") + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss"));
  QString name = stem + QStringLiteral(".pdf");
  // Stops at the first free name, so a second receipt within the same second gets -2 and the next
  // -3.
  for (int n = 2; folder.exists(name); ++n) name = QStringLiteral("%1-%2.pdf").arg(stem).arg(n);
  return folder.absoluteFilePath(name);
}

}  // namespace

QString ReceiptTemplatePath() { return QDir(ProgramDir()).filePath(QStringLiteral("Report/PayMoney.rpt")); }

QString ReceiptPdfFolder() { return QDir(ProgramDir()).filePath(QStringLiteral("Receipts")); }

PrintOutcome PrintReport(const ReceiptReport& report, const QString& pdfFolder) {
  PrintOutcome outcome;
  if (!report.loaded()) {
    // A report whose load failed carries its own error; one never loaded gets a general message.
    outcome.error = report.error().isEmpty() ? QStringLiteral("没有载入单据模板") : report.error();
    return outcome;
  }
  const print::PrinterModule* printers = print::LoadPrinterModule(&outcome.error);
  // LoadPrinterModule has already put the reason into outcome.error.
  if (!printers) return outcome;
  // Report units are 1/96 inch; the page size wants points (1/72 inch).
  print::PrinterRequest request;
  request.printerName = printers->defaultPrinter();
  // Example: a page of 794 × 1123 report units becomes 595.5 × 842.25 points.
  request.pagePoints = report.design().page * (72.0 / 96.0);
  request.docName = QFileInfo(report.path()).completeBaseName();
  // An empty default-printer name is the only case that switches to a PDF file.
  const bool toPdf = request.printerName.isEmpty();
  if (toPdf) {
    const QDir folder(pdfFolder);
    // mkpath also succeeds when the folder exists already.
    if (!folder.mkpath(QStringLiteral("."))) {
      outcome.error = QStringLiteral("无法创建文件夹 %1").arg(folder.absolutePath());
      return outcome;
    }
    outcome.pdfFile = NewPdfPath(folder);
    request.pdfFile = outcome.pdfFile;
  }
  const print::Printer printer = printers->open(request);
  // render fails when the painter cannot begin or end on the device.
  if (!report.render(*printer)) {
    outcome.error = toPdf ? QStringLiteral("无法写入文件 %1").arg(outcome.pdfFile)
                          : QStringLiteral("无法在打印机 %1 上打印").arg(request.printerName);
    // Cleared so that pdfFile is set only when a file was written.
    outcome.pdfFile.clear();
    return outcome;
  }
  outcome.printed = true;
  return outcome;
}

bool PrintReceipt(const QString& templatePath, GetValue getValue, BeforePrint beforePrint, QWidget* parent,
                  const QString& pdfFolder) {
  ReceiptReport report;
  if (!report.load(templatePath)) {
    ui::ErrorBox(report.error(), QString(), parent);
    return false;
  }
  report.setGetValue(std::move(getValue));
  report.setBeforePrint(std::move(beforePrint));
  const PrintOutcome outcome = PrintReport(report, pdfFolder);
  if (!outcome.printed) {
    ui::ErrorBox(QStringLiteral("收据打印失败：") + outcome.error, QString(), parent);
    return false;
  }
  // A set pdfFile tells a PDF apart from a paper print.
  if (!outcome.pdfFile.isEmpty()) {
    ui::InfoBox(QStringLiteral("没有可用的打印机，收据已保存为 PDF 文件：\n") + QDir::toNativeSeparators(outcome.pdfFile),
                QString(), parent);
  }
  return true;
}

}  // namespace marlo::receipt
