// A shared library opened the first time it is needed instead of at start-up:
// the home-location component, libcurl and ALSA pull in dozens of libraries
// (and, for the home-location data, megabytes of relocations) that the login
// window never uses. Each user keeps one instance for the life of the process
// (a function-local static), and it is never unloaded under a caller.
#pragma once

#include <mutex>
#include <string>

namespace marlo {

class OnDemandLibrary {
 public:
  // Opens the library at once: a path, or a file name the dynamic loader
  // searches for ("libcurl.so.4").
  explicit OnDemandLibrary(const std::string& file);
  OnDemandLibrary(const OnDemandLibrary&) = delete;
  OnDemandLibrary& operator=(const OnDemandLibrary&) = delete;

  // A function found in the library, converting to the pointer type it is
  // assigned to: the caller states the function's real type (decltype of
  // its declaration in the library's header).
  struct Function {
    void* address;
    template <class Fn>
    operator Fn*() const {
      return reinterpret_cast<Fn*>(address);
    }
  };

  // Looks up a function. Null when the library is not loaded or lacks it;
  // the library is then unusable and error() names the symbol.
  Function resolve(const char* symbol);

  // True while the library is loaded and every function asked for was found.
  bool usable() const { return error_.empty(); }
  // Why it is not, in the dynamic loader's words (they name the file).
  const std::string& error() const { return error_; }
  // usable(); when not, also writes "marlo: <error> (<consequence>)" to
  // stderr, the first time only: the program carries on without what the
  // library offers.
  bool available(const char* consequence);

 private:
  void* handle_ = nullptr;
  std::string error_;
  std::once_flag reported_;
};

}  // namespace marlo
