// Brevik frames: every request and every reply travels as one frame.
//
//   offset  size  content
//        0     4  magic "BRV1"
//        4     1  version, 1
//        5     1  flags, 0
//        6     2  reserved, 0
//        8    16  client id
//       24     4  payload length, little-endian, at most 16 MiB
//       28     n  payload
//
// The reader is a pure function over a byte buffer, shared by the client's
// transport and the server, so that it can be tested and fuzzed without a socket.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "brevik/client_id.h"

namespace marlo {

inline constexpr size_t kFrameHeaderSize = 28;
inline constexpr uint32_t kMaxFramePayload = 16u * 1024 * 1024;
inline constexpr uint8_t kFrameVersion = 1;

enum class FrameStatus { Complete, Incomplete, Error };

struct FrameParse {
  FrameStatus status = FrameStatus::Incomplete;
  // Size of the whole frame (header and payload). Known as soon as the header
  // is complete and valid, so also while the payload is still Incomplete; 0 before.
  size_t frameSize = 0;
  ClientId clientId{};                // once the header is complete
  std::span<const uint8_t> payload;   // when Complete: a view into the buffer
  std::string error;                  // when Error
};

// Reads the frame at the start of buf. Wrong magic or version is reported as
// soon as the offending byte is in the buffer; a length over the limit once the
// header is complete. Flags and reserved bytes are not checked (written as 0).
FrameParse ParseFrame(std::span<const uint8_t> buf);

// One frame around the payload. Returns an empty vector when the payload is
// over kMaxFramePayload (a real frame is never empty).
std::vector<uint8_t> BuildFrame(const ClientId& clientId, std::span<const uint8_t> payload);

}  // namespace marlo
