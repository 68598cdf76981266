// What a fuzz target does when a property fails: stop at once, so that
// libFuzzer keeps the input as a crash.
#pragma once

#include <cstdlib>

namespace marlo::fuzz {

inline void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace marlo::fuzz
