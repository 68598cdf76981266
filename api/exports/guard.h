// No export lets an exception out: the caller may not even be C++.
#pragma once

#include <utility>

namespace marlo {

template <typename R, typename F>
R Guarded(R onFailure, F&& body) noexcept {
  try {
    return static_cast<R>(std::forward<F>(body)());
  } catch (...) {
    return onFailure;
  }
}

}  // namespace marlo
