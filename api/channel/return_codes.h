// The small integer results of the exports.
#pragma once

#include <cstdint>

namespace marlo {

inline constexpr int32_t kDone = 0;
// Nothing was exchanged: busy past the time-out, no connection, send failed,
// a text too long, or the library not initialised.
inline constexpr int32_t kNoExchange = 4;
inline constexpr int32_t kEmptyReply = 5;
inline constexpr int32_t kStatusNotZero = 6;
// The request went out but no (usable) reply came.
inline constexpr int32_t kNoReply = 7;
// A recordset reply that cannot be read: the caller's query keeps its content.
inline constexpr int32_t kBadRecordset = 8;
inline constexpr int32_t kNegativeValue = 10;
// CheckYZM's failed exchange; GetCusInfo's "sent, not waiting".
inline constexpr int32_t kNoResult = -1;

// Connecting on demand (an exchange finding its connection closed).
inline constexpr int kConnectOnDemandTimeoutMs = 5000;
// Filters and SQL statements travel through a buffer of this size, terminator included.
inline constexpr size_t kTextBufferSize = 1024;

}  // namespace marlo
