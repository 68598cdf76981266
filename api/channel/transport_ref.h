// An owning reference to a transport instance: AddRef on copy, Release on drop.
// An exchange holds one for its whole length, so a transport replaced by
// InitAPI meanwhile stays alive until the exchange is done.
#pragma once

#include <utility>

#include "brevik/net_tran.h"

namespace marlo {

class TransportRef {
 public:
  TransportRef() = default;
  // Takes over a reference the caller already holds (as GetNetTran returns it).
  static TransportRef Adopt(INetTran* t) {
    TransportRef r;
    r.t_ = t;
    return r;
  }
  TransportRef(const TransportRef& o) : t_(o.t_) {
    if (t_ != nullptr) t_->AddRef();
  }
  TransportRef(TransportRef&& o) noexcept : t_(std::exchange(o.t_, nullptr)) {}
  TransportRef& operator=(TransportRef o) noexcept {
    std::swap(t_, o.t_);
    return *this;
  }
  ~TransportRef() {
    if (t_ != nullptr) t_->Release();
  }

  INetTran* get() const { return t_; }
  INetTran* operator->() const { return t_; }
  explicit operator bool() const { return t_ != nullptr; }

 private:
  INetTran* t_ = nullptr;
};

}  // namespace marlo
