/*
 * Implements the transport by wrapping a stream's whole content in one frame on the way out, and
 * on the way back reading one header and then its payload. TcpClient does the byte I/O and carries
 * the failure text in its LastError.
 */
#include "brevik/net_tran.h"

#include "brevik/frame.h"

namespace marlo {
namespace {

class NetTran final : public ComObject<INetTran, kINetTranId> {
 public:
  bool SendStream(MemoryStream& request, TcpClient& connection) override {
    if (request.Size() > kMaxFramePayload) {
      connection.SetLastError("request of " + std::to_string(request.Size()) + " bytes is over the frame limit");
      return false;
    }
    return connection.WriteAll(BuildFrame(ProcessClientId(), request.Bytes()));
  }

  bool ReceiveStream(MemoryStream& reply, TcpClient& connection) override {
    reply.Clear();
    uint8_t header[kFrameHeaderSize];
    if (!connection.ReadExact(header, sizeof header)) return false;
    // The buffer is only the header, so the result is Incomplete with frameSize set, or Complete
    // when the length is 0; only Error stops here.
    const FrameParse frame = ParseFrame(header);
    if (frame.status == FrameStatus::Error) {
      connection.SetLastError(frame.error);
      return false;
    }
    const size_t payloadSize = frame.frameSize - kFrameHeaderSize;
    reply.SetSize(payloadSize);
    if (payloadSize > 0 && !connection.ReadExact(reply.data(), payloadSize)) {
      reply.Clear();
      return false;
    }
    reply.Seek(0);
    return true;
  }

  void Reserved() override {}

 private:
  ~NetTran() override = default;
};

}  // namespace

int GetNetTran(INetTran** out, int32_t /*reserved*/, const char* /*host*/, int32_t /*port*/, int32_t /*flags*/) {
  if (out == nullptr) return -1;
  *out = new NetTran();
  return 0;
}

}  // namespace marlo
