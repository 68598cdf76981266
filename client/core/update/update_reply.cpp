/*
 * Splits a reply buffer into an int32 status and, for status 0, a double time stamp followed by
 * the file bytes. Any other status makes the remaining bytes the reason.
 */
#include "client/core/update/update_reply.h"

#include <cstring>

namespace marlo {

UpdateFileReply ParseUpdateFileReply(const uint8_t* data, size_t size) {
  UpdateFileReply reply;
  const char* text = reinterpret_cast<const char*>(data);
  int32_t status = -1;
  // Fewer bytes than a status leave the kind as Short.
  if (size < sizeof status) return reply;
  std::memcpy(&status, data, sizeof status);
  size_t at = sizeof status;
  if (status != 0) {
    reply.kind = UpdateFileReply::Kind::Refused;
    reply.bytes = std::string_view(text + at, size - at);
    return reply;
  }
  // A zero status without room for the whole stamp also stays Short.
  if (size - at < sizeof reply.stamp) return reply;
  std::memcpy(&reply.stamp, data + at, sizeof reply.stamp);
  at += sizeof reply.stamp;
  reply.kind = UpdateFileReply::Kind::File;
  reply.bytes = std::string_view(text + at, size - at);
  return reply;
}

}  // namespace marlo
