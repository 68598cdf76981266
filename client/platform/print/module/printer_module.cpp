// Built as its own module (libmarlo_print.so) beside the program.
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>

#include "client/platform/print/printer_module.h"

// extern "C" with default visibility keeps these names unmangled and exported, so the program can
// resolve them by name.
#define MARLO_EXPORT extern "C" __attribute__((visibility("default")))

using marlo::print::PrinterRequest;

MARLO_EXPORT void marlo_default_printer(QString* name) {
  const QPrinterInfo target = QPrinterInfo::defaultPrinter();
  // No printers, or no default printer, writes an empty name.
  const bool none = QPrinterInfo::availablePrinters().isEmpty() || target.isNull();
  *name = none ? QString() : target.printerName();
}

// A non-empty pdfFile sends the output to that PDF file instead of the named printer. The page is
// exactly pagePoints in size, portrait, with no margins and the full page, one copy, page 1 only.
// The caller owns the device and frees it through marlo_close_printer.
MARLO_EXPORT QPagedPaintDevice* marlo_open_printer(const PrinterRequest* request) {
  auto* printer = new QPrinter(QPrinter::HighResolution);
  if (!request->pdfFile.isEmpty()) {
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(request->pdfFile);
  } else {
    printer->setPrinterName(request->printerName);
  }
  printer->setDocName(request->docName);
  printer->setPageLayout(QPageLayout(QPageSize(request->pagePoints, QPageSize::Point, QString(), QPageSize::ExactMatch),
                                     QPageLayout::Portrait, QMarginsF()));
  printer->setFullPage(true);
  printer->setCopyCount(1);
  printer->setFromTo(1, 1);
  return printer;
}

// The cast back to QPrinter works because every device handed out here is a QPrinter from
// marlo_open_printer.
MARLO_EXPORT void marlo_close_printer(QPagedPaintDevice* printer) { delete static_cast<QPrinter*>(printer); }
