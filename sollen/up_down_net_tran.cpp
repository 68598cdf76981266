/*
 * Wraps an INetTran as the update transfer interface. Sends and receives go straight to it and
 * fail while none is held, and each received reply is reported to the notify handler with its size
 * in bytes. The handler and its context are replaced and called under the same mutex.
 */
#include "sollen/up_down_net_tran.h"

#include <mutex>
#include <string>

namespace marlo {
namespace {

class UpDownNetTran final : public ComObject<IUpDownNetTran, kIUpDownNetTranId> {
 public:
  // The address given here is fixed; if net_ is left null, every send and receive returns false.
  UpDownNetTran() { GetNetTran(&net_, 0, "127.0.0.1", 1234, 1); }

  bool SendStream(MemoryStream& request, TcpClient& connection) override {
    return net_ && net_->SendStream(request, connection);
  }

  bool ReceiveStream(MemoryStream& reply, TcpClient& connection) override {
    if (!net_ || !net_->ReceiveStream(reply, connection)) return false;
    // Reported only after a frame was fully received, with kind 0 and the reply's size.
    Notify(0, "已接收 " + std::to_string(reply.Size()) + " 字节");
    return true;
  }

  void SetNotifyHandler(UpDownNotify handler, void* context) override {
    std::lock_guard lock(handlerMutex_);
    handler_ = handler;
    context_ = context;
  }

 private:
  ~UpDownNetTran() override {
    // Drops the held INetTran reference when the last reference to this object goes.
    if (net_) net_->Release();
  }

  void Notify(int32_t kind, const std::string& text) {
    // Held while calling, so that a handler being replaced is not called after.
    std::lock_guard lock(handlerMutex_);
    if (handler_) handler_(context_, kind, text.c_str());
  }

  INetTran* net_ = nullptr;
  std::mutex handlerMutex_;
  UpDownNotify handler_ = nullptr;
  void* context_ = nullptr;
};

}  // namespace
}  // namespace marlo

// host, port and flags are ignored; only a null out is refused.
extern "C" int32_t GeTUpDownNetTran(marlo::IUpDownNetTran** out, const char* host, int32_t port,
                                    int32_t flags) {
  (void)host, (void)port, (void)flags;
  if (!out) return -1;
  *out = new marlo::UpDownNetTran();
  return 0;
}
