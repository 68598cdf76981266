// Request bodies and reply decoding: little-endian int32s, packed records sent
// whole, texts as their bytes alone.
#pragma once

#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string_view>

#include "brevik/memory_stream.h"

namespace marlo {

inline void AppendInt(MemoryStream& s, int32_t value) { s.WriteValue(value); }

template <typename Record>
void AppendRecord(MemoryStream& s, const Record& record) {
  s.WriteValue(record);
}

// Without length or terminator: the end of the request is the end of the text.
inline void AppendText(MemoryStream& s, std::string_view text) { s.Write(text.data(), text.size()); }

// The int32 a reply opens with; nullopt when the reply is too short to hold one.
inline std::optional<int32_t> ReplyStatus(std::span<const uint8_t> reply) {
  if (reply.size() < sizeof(int32_t)) return std::nullopt;
  int32_t status;
  std::memcpy(&status, reply.data(), sizeof status);
  return status;
}

// Copies up to sizeof(Record) bytes of the reply over the record; a shorter
// reply leaves the rest as it was, so clear first where that is wanted.
template <typename Record>
void CopyReply(Record& record, std::span<const uint8_t> bytes) {
  const size_t n = bytes.size() < sizeof(Record) ? bytes.size() : sizeof(Record);
  if (n > 0) std::memcpy(&record, bytes.data(), n);  // an empty reply may have no buffer at all
}

template <typename Record>
void ClearAndCopyReply(Record& record, std::span<const uint8_t> bytes) {
  std::memset(&record, 0, sizeof(Record));
  CopyReply(record, bytes);
}

// The record that follows the opening status.
inline std::span<const uint8_t> AfterStatus(std::span<const uint8_t> reply) {
  return reply.size() < sizeof(int32_t) ? std::span<const uint8_t>() : reply.subspan(sizeof(int32_t));
}

}  // namespace marlo
