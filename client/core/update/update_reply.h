// The update server's reply to one file request: a status, then either the
// file's time stamp and bytes (status 0) or the server's reason in GBK.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace marlo {

struct UpdateFileReply {
  enum class Kind { File, Refused, Short } kind = Kind::Short;
  double stamp = 0;        // File
  std::string_view bytes;  // File: the content; Refused: the reason as sent (GBK)
};

// Reads the reply's bytes; the views point into `data`.
UpdateFileReply ParseUpdateFileReply(const uint8_t* data, size_t size);

}  // namespace marlo
