// Arbitrary bytes as the update server's reply to a file request: a reply is
// short, refused or a file, never more than was received; the reason of a
// refusal converts for the status line, and a file's time stamp either is a
// real calendar date or is left alone.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "client/core/update/update_reply.h"
#include "common/datetime.h"
#include "common/gbk.h"
#include "fuzz/fuzz_check.h"

using marlo::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace marlo;
  const UpdateFileReply reply = ParseUpdateFileReply(data, size);
  const char* text = reinterpret_cast<const char*>(data);
  switch (reply.kind) {
    case UpdateFileReply::Kind::Short:
      Check(size < 4 || (size < 12 && data[0] == 0 && data[1] == 0 && data[2] == 0 && data[3] == 0));
      break;
    case UpdateFileReply::Kind::Refused:
      Check(size >= 4 && reply.bytes.data() == text + 4 && reply.bytes.size() == size - 4);
      Check(FromGbk(reply.bytes).size() <= 3 * reply.bytes.size());
      break;
    case UpdateFileReply::Kind::File: {
      Check(size >= 12 && reply.bytes.data() == text + 12 && reply.bytes.size() == size - 12);
      const DateTime when(reply.stamp);
      if (when.isValid()) {
        const DateTime::Parts p = when.parts();
        Check(p.year >= 1 && p.year <= 9999 && p.month >= 1 && p.month <= 12 && p.day >= 1 && p.day <= 31);
        Check(p.hour >= 0 && p.hour < 24 && p.minute >= 0 && p.minute < 60 && p.second >= 0 && p.second < 60);
      }
      break;
    }
  }
  return 0;
}
