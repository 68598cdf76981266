/*
 * Loads the print module as a library and looks up its three entry points by name.
 * LoadPrinterModule loads it once from the program directory into a function-local static. It
 * returns the module only while usable() holds; otherwise it writes the load error and returns
 * null.
 */
#include "client/platform/print/printer.h"

#include "client/core/state/program_dir.h"

namespace marlo::print {

PrinterModule::PrinterModule(const std::string& file)
    : library_(file),
      defaultPrinter_(library_.resolve(kDefaultPrinterSymbol)),
      open_(library_.resolve(kOpenPrinterSymbol)),
      close_(library_.resolve(kClosePrinterSymbol)) {}

QString PrinterModule::defaultPrinter() const {
  QString name;
  defaultPrinter_(&name);
  return name;
}

// The device from open_ is wrapped in Printer with close_ as its releaser, so the module's own
// function frees it.
Printer PrinterModule::open(const PrinterRequest& request) const { return Printer(open_(&request), {close_}); }

const PrinterModule* LoadPrinterModule(QString* error) {
  static const PrinterModule module(JoinPath(ProgramDirectory(), MARLO_PRINT_MODULE));
  if (module.usable()) return &module;
  if (error) *error = QStringLiteral("打印组件未能加载：") + QString::fromStdString(module.error());
  return nullptr;
}

}  // namespace marlo::print
