// The printing module's entry points, looked up by name on the first print.
// Qt's print support (and CUPS with everything it needs) comes with the
// module, so a start-up that prints nothing never loads it.
#pragma once

#include <QSizeF>
#include <QString>

class QPagedPaintDevice;

namespace marlo::print {

// One print job: a PDF file when pdfFile is set, else the named printer.
struct PrinterRequest {
  QString pdfFile;
  QString printerName;
  QSizeF pagePoints;  // the page, in points, printed to its edges
  QString docName;    // the job's name in the printer queue
};

// The default printer's name into *name; empty when no printer is set up.
using DefaultPrinterFn = void (*)(QString* name);
inline constexpr char kDefaultPrinterSymbol[] = "marlo_default_printer";

// A printer (page 1, one copy) ready to be painted on; the PDF file or the
// print job is finished when the painter ends. Freed by ClosePrinterFn only.
using OpenPrinterFn = QPagedPaintDevice* (*)(const PrinterRequest* request);
inline constexpr char kOpenPrinterSymbol[] = "marlo_open_printer";

using ClosePrinterFn = void (*)(QPagedPaintDevice* printer);
inline constexpr char kClosePrinterSymbol[] = "marlo_close_printer";

}  // namespace marlo::print
