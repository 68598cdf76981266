// Feeds arbitrary bytes to the frame reader, reading consecutive frames as a
// server does from one connection's buffer, and checks what it reports.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "brevik/frame.h"
#include "fuzz/fuzz_check.h"

using marlo::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace marlo;
  std::span<const uint8_t> rest(data, size);
  while (!rest.empty()) {
    const FrameParse r = ParseFrame(rest);
    if (r.status == FrameStatus::Error) {
      Check(!r.error.empty());
      break;
    }
    if (r.status == FrameStatus::Incomplete) {
      Check(r.frameSize == 0 ? rest.size() < kFrameHeaderSize : r.frameSize > rest.size());
      break;
    }
    Check(r.frameSize >= kFrameHeaderSize && r.frameSize <= rest.size());
    Check(r.frameSize - kFrameHeaderSize <= kMaxFramePayload);
    Check(r.payload.data() == rest.data() + kFrameHeaderSize && r.payload.size() == r.frameSize - kFrameHeaderSize);
    // Building the frame again gives the same bytes, but for the flags and
    // reserved bytes (5..7) that the reader ignores.
    const std::vector<uint8_t> again = BuildFrame(r.clientId, r.payload);
    Check(again.size() == r.frameSize);
    for (size_t i = 0; i < again.size(); ++i) Check((i >= 5 && i <= 7) || again[i] == rest[i]);
    rest = rest.subspan(r.frameSize);
  }
  return 0;
}
