/*
 * Opens a shared library through the dynamic loader and keeps the first reason it became unusable.
 */
#include "client/core/workers/on_demand_library.h"

#include <dlfcn.h>

#include <iostream>

namespace marlo {
namespace {

std::string LoaderError(const std::string& otherwise) {
  const char* text = dlerror();
  return text ? text : otherwise;
}

}  // namespace

// RTLD_NOW resolves all of the library's own references at once, so a missing dependency fails
// here rather than at a later call.
OnDemandLibrary::OnDemandLibrary(const std::string& file) : handle_(dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL)) {
  if (!handle_) error_ = LoaderError("cannot load " + file);
}

OnDemandLibrary::Function OnDemandLibrary::resolve(const char* symbol) {
  if (!handle_) return {nullptr};
  // Clears any stale loader error, so the error read below belongs to this look-up.
  dlerror();
  void* address = dlsym(handle_, symbol);
  if (!address && error_.empty()) error_ = LoaderError(std::string("no function ") + symbol);
  return {address};
}

bool OnDemandLibrary::available(const char* consequence) {
  if (usable()) return true;
  std::call_once(reported_, [&] { std::cerr << "marlo: " << error_ << " (" << consequence << ")\n"; });
  return false;
}

}  // namespace marlo
