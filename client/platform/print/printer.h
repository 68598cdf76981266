// The printing module (libmarlo_print.so beside the program) as the receipt
// printing uses it: loaded on the first print and kept for the life of the
// process. Without it nothing can be printed, and the caller is told why.
#pragma once

#include <QString>

#include <memory>

#include "client/core/workers/on_demand_library.h"
#include "client/platform/print/printer_module.h"

namespace marlo::print {

struct PrinterCloser {
  ClosePrinterFn close;
  void operator()(QPagedPaintDevice* printer) const { close(printer); }
};
using Printer = std::unique_ptr<QPagedPaintDevice, PrinterCloser>;

class PrinterModule {
 public:
  // Loads the module at once: a path, or a name the dynamic loader finds.
  explicit PrinterModule(const std::string& file);

  // True when the module and its three functions were found; otherwise
  // error() says why, in the dynamic loader's words (they name the file).
  bool usable() const { return library_.usable(); }
  const std::string& error() const { return library_.error(); }

  // The default printer's name; empty when no printer is set up.
  QString defaultPrinter() const;
  Printer open(const PrinterRequest& request) const;

 private:
  OnDemandLibrary library_;
  DefaultPrinterFn defaultPrinter_;
  OpenPrinterFn open_;
  ClosePrinterFn close_;
};

// The module beside the program, loaded on the first call; null when it
// cannot be used, and then *error says why.
const PrinterModule* LoadPrinterModule(QString* error);

}  // namespace marlo::print
