// Sollen: the update file transfer. One transfer object carries a request
// stream to the update server and brings one reply stream back, over the same
// frames as every other exchange (brevik/frame.h); the update port serves
// anyone, before any login.
//
// A reference-counted interface in the COM manner: the three base operations,
// then send, receive and the notification handler, in this slot order.
#pragma once

#include <cstdint>

#include "brevik/memory_stream.h"
#include "brevik/net_tran.h"
#include "brevik/tcp_client.h"

#define SOLLEN_API __attribute__((visibility("default")))

namespace marlo {

// {6C0D52F4-1B7A-4E3C-9D28-5A41B7E0C3F9}
inline constexpr InterfaceId kIUpDownNetTranId = {0xF4, 0x52, 0x0D, 0x6C, 0x7A, 0x1B, 0x3C, 0x4E,
                                                  0x9D, 0x28, 0x5A, 0x41, 0xB7, 0xE0, 0xC3, 0xF9};

// Progress of a transfer: kind 0 and a UTF-8 status text.
using UpDownNotify = void (*)(void* context, int32_t kind, const char* text);

class IUpDownNetTran {
 public:
  virtual int32_t QueryInterface(const InterfaceId& iid, void** out) = 0;
  virtual uint32_t AddRef() = 0;
  virtual uint32_t Release() = 0;

  // Sends the stream's whole content (from its first byte, whatever its
  // position) as one frame. True when every byte went out.
  virtual bool SendStream(MemoryStream& request, TcpClient& connection) = 0;
  // Receives one frame into the reply stream (emptied first, positioned at 0).
  // False on time-out, closed peer or a broken frame; the connection must then
  // be dropped.
  virtual bool ReceiveStream(MemoryStream& reply, TcpClient& connection) = 0;
  // Replaces the handler (nullptr: none). Once this returns, the old handler
  // is never called again: a call in progress finishes first.
  virtual void SetNotifyHandler(UpDownNotify handler, void* context) = 0;

 protected:
  ~IUpDownNetTran() = default;  // only Release() deletes
};

}  // namespace marlo

extern "C" {
// A new transfer object with one reference in *out. host, port and flags
// ("127.0.0.1", 1234, 1 in the client's call) are accepted and ignored: the
// connection passed to each operation says where to. 0, or -1 when out is null.
SOLLEN_API int32_t GeTUpDownNetTran(marlo::IUpDownNetTran** out, const char* host, int32_t port,
                                    int32_t flags);
}
