/*
 * Reads and writes the Brevik frame header around a payload. ParseFrame checks a buffer's prefix
 * field by field and answers Incomplete, Error or Complete, while BuildFrame lays out the same
 * fields for sending. Both use the magic and offsets below, so what one builds the other accepts.
 */
#include "brevik/frame.h"

#include <algorithm>
#include <cstdio>

namespace marlo {
namespace {

// Offsets 5 to 7 (flags and reserved) have no constant: the builder leaves them zero and the
// parser never reads them.
constexpr uint8_t kMagic[4] = {'B', 'R', 'V', '1'};
constexpr size_t kVersionOffset = 4;
constexpr size_t kClientIdOffset = 8;
constexpr size_t kLengthOffset = 24;

FrameParse Failed(std::string error) {
  FrameParse r;
  r.status = FrameStatus::Error;
  r.error = std::move(error);
  return r;
}

// Each byte becomes two upper-case hex digits with a space before all but the first; the four-char
// buffer holds the space, two digits and the terminator.
std::string HexBytes(std::span<const uint8_t> bytes) {
  std::string out;
  char hex[4];
  for (uint8_t b : bytes) {
    std::snprintf(hex, sizeof hex, "%s%02X", out.empty() ? "" : " ", b);
    out += hex;
  }
  return out;
}

}  // namespace

FrameParse ParseFrame(std::span<const uint8_t> buf) {
  // Refuse a stranger's bytes as early as they show, rather than waiting for a
  // whole header that may never come.
  const size_t magicSeen = std::min(buf.size(), sizeof kMagic);
  // Only the bytes present are compared, so a two-byte "BR" passes and comes back Incomplete,
  // while "BX" fails at once.
  if (!std::equal(buf.begin(), buf.begin() + static_cast<std::ptrdiff_t>(magicSeen), kMagic))
    return Failed("not a Brevik frame: magic " + HexBytes(buf.first(magicSeen)) + ", expected 42 52 56 31 (BRV1)");
  if (buf.size() > kVersionOffset && buf[kVersionOffset] != kFrameVersion)
    return Failed("unsupported frame version " + std::to_string(buf[kVersionOffset]) + ", expected " +
                  std::to_string(kFrameVersion));
  // Fewer than 28 bytes with good magic and version give the default result: Incomplete with
  // frameSize 0.
  if (buf.size() < kFrameHeaderSize) return {};

  // Little-endian: bytes 10 00 00 00 give 16, so frameSize becomes 28 + 16 = 44.
  const uint32_t length = uint32_t(buf[kLengthOffset]) | uint32_t(buf[kLengthOffset + 1]) << 8 |
                          uint32_t(buf[kLengthOffset + 2]) << 16 | uint32_t(buf[kLengthOffset + 3]) << 24;
  if (length > kMaxFramePayload)
    return Failed("frame payload of " + std::to_string(length) + " bytes is over the limit of " +
                  std::to_string(kMaxFramePayload));

  FrameParse r;
  r.frameSize = kFrameHeaderSize + length;
  std::copy_n(buf.begin() + kClientIdOffset, r.clientId.size(), r.clientId.begin());
  if (buf.size() < r.frameSize) return r;
  r.status = FrameStatus::Complete;
  r.payload = buf.subspan(kFrameHeaderSize, length);
  return r;
}

std::vector<uint8_t> BuildFrame(const ClientId& clientId, std::span<const uint8_t> payload) {
  if (payload.size() > kMaxFramePayload) return {};
  std::vector<uint8_t> frame(kFrameHeaderSize + payload.size(), 0);
  std::copy(std::begin(kMagic), std::end(kMagic), frame.begin());
  frame[kVersionOffset] = kFrameVersion;
  std::copy(clientId.begin(), clientId.end(), frame.begin() + kClientIdOffset);
  const auto length = static_cast<uint32_t>(payload.size());
  for (size_t i = 0; i < 4; ++i) frame[kLengthOffset + i] = static_cast<uint8_t>(length >> (8 * i));
  std::copy(payload.begin(), payload.end(), frame.begin() + kFrameHeaderSize);
  return frame;
}

}  // namespace marlo
