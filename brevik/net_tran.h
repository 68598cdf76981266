// The transport interface the library moves every request and reply through.
// A reference-counted interface in the COM manner: three base operations,
// then the transport's own three, in this slot order.
#pragma once

#include <cstdint>

#include "brevik/com_object.h"
#include "brevik/memory_stream.h"
#include "brevik/tcp_client.h"

namespace marlo {

// {4B1E7A52-9C3D-4F60-8A1B-2D5E6F708192}
inline constexpr InterfaceId kINetTranId = {0x52, 0x7A, 0x1E, 0x4B, 0x3D, 0x9C, 0x60, 0x4F,
                                            0x8A, 0x1B, 0x2D, 0x5E, 0x6F, 0x70, 0x81, 0x92};

class INetTran {
 public:
  // kInterfaceOk and a new reference for kIUnknownId or kINetTranId;
  // kNoInterface (and *out null) for anything else.
  virtual int32_t QueryInterface(const InterfaceId& iid, void** out) = 0;
  virtual uint32_t AddRef() = 0;
  // Deletes the instance when the last reference goes; returns the references left.
  virtual uint32_t Release() = 0;

  // Sends the whole content of the stream, from its first byte whatever its
  // position, as one frame carrying ProcessClientId().
  virtual bool SendStream(MemoryStream& request, TcpClient& connection) = 0;
  // Receives exactly one frame and puts its payload into the reply stream
  // (emptied first), positioned at 0. False on time-out, closed peer, a short
  // frame, wrong magic or version, or a length over the limit; the reply is then
  // empty and the caller must drop the connection, whose byte stream is lost.
  virtual bool ReceiveStream(MemoryStream& reply, TcpClient& connection) = 0;
  // Kept for the slot order; does nothing.
  virtual void Reserved() = 0;

 protected:
  ~INetTran() = default;  // only Release() deletes
};

// A new transport with one reference in *out; returns 0, or -1 when out is null.
// The four other arguments (0, "127.0.0.1", 1234, 1 in every call the library
// makes) are accepted and ignored: each connection carries its own host and port,
// and an instance holds no settings. An instance keeps no per-exchange state,
// so several threads may use one at once on different connections.
int GetNetTran(INetTran** out, int32_t reserved, const char* host, int32_t port, int32_t flags);

}  // namespace marlo
