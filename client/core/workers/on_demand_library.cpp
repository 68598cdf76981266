#include "client/core/workers/on_demand_library.h"

#include <iostream>

namespace marlo {

OnDemandLibrary::OnDemandLibrary(const QString& file, int version) {
  if (version >= 0)
    library_.setFileNameAndVersion(file, version);
  else
    library_.setFileName(file);
  if (!library_.load()) error_ = library_.errorString().toStdString();
}

OnDemandLibrary::Function OnDemandLibrary::resolve(const char* symbol) {
  if (!library_.isLoaded()) return {nullptr};
  const QFunctionPointer fn = library_.resolve(symbol);
  // QLibrary says no more than "Unknown error" here.
  if (!fn && error_.empty()) error_ = "no function " + std::string(symbol) + " in " + library_.fileName().toStdString();
  return {fn};
}

bool OnDemandLibrary::available(const char* consequence) {
  if (usable()) return true;
  std::call_once(reported_, [&] { std::cerr << "marlo: " << error_ << " (" << consequence << ")\n"; });
  return false;
}

}  // namespace marlo
