// Interfaces in the COM manner: interface ids, the base operations' result
// codes, and ComObject, which gives an implementing class the three base
// operations. QueryInterface answers for the base interface and the
// interface's own id; an object starts with one reference, its creator's,
// and deletes itself when the last one is released.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>

namespace marlo {

using InterfaceId = std::array<uint8_t, 16>;

// The base interface's well-known id {00000000-0000-0000-C000-000000000046}.
inline constexpr InterfaceId kIUnknownId = {0, 0, 0, 0, 0, 0, 0, 0, 0xC0, 0, 0, 0, 0, 0, 0, 0x46};

inline constexpr int32_t kInterfaceOk = 0;
inline constexpr int32_t kNoInterface = static_cast<int32_t>(0x80004002u);
inline constexpr int32_t kNullPointer = static_cast<int32_t>(0x80004003u);

template <typename Interface, const InterfaceId& kOwnId>
class ComObject : public Interface {
 public:
  int32_t QueryInterface(const InterfaceId& iid, void** out) override {
    if (out == nullptr) return kNullPointer;
    if (iid != kIUnknownId && iid != kOwnId) {
      *out = nullptr;
      return kNoInterface;
    }
    AddRef();
    *out = static_cast<Interface*>(this);
    return kInterfaceOk;
  }

  uint32_t AddRef() override { return refs_.fetch_add(1, std::memory_order_relaxed) + 1; }

  uint32_t Release() override {
    const uint32_t left = refs_.fetch_sub(1, std::memory_order_acq_rel) - 1;
    if (left == 0) delete this;
    return left;
  }

 protected:
  ComObject() = default;
  // Virtual, so that Release deletes the whole object. Its slots come after
  // the interface's, whose order the callers rely on and which stays as it is.
  virtual ~ComObject() = default;

 private:
  std::atomic<uint32_t> refs_{1};
};

}  // namespace marlo
