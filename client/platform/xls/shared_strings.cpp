#include "client/platform/xls/shared_strings.h"

#include <algorithm>

#include "client/platform/xls/biff_record.h"
#include "client/platform/xls/byte_writer.h"
#include "client/platform/xls/utf16.h"

namespace marlo::xls {
namespace {

// Where a bucket of strings starts: stream position, and offset within the
// record holding it counted from that record's header.
struct Bucket {
  std::uint32_t streamPos;
  std::uint16_t recordOffset;
};

// Writes a record whose data may run past one record: each time the data
// would exceed the limit, the record's length is patched and a CONTINUE
// record opened.
class ContinuedRecord {
 public:
  ContinuedRecord(std::string& out, std::uint16_t type) : out_(out) { Open(type); }
  ~ContinuedRecord() { Close(); }
  ContinuedRecord(const ContinuedRecord&) = delete;
  ContinuedRecord& operator=(const ContinuedRecord&) = delete;

  std::size_t Room() const { return kMaxRecordData - (out_.size() - start_ - 4); }
  std::size_t Position() const { return out_.size(); }
  std::size_t OffsetInRecord() const { return out_.size() - start_; }
  std::string& Out() { return out_; }

  void Next() {
    Close();
    Open(kContinue);
  }

 private:
  void Open(std::uint16_t type) {
    start_ = out_.size();
    Put16(out_, type);
    Put16(out_, 0);
  }
  void Close() { Patch16(out_, start_ + 2, static_cast<std::uint16_t>(out_.size() - start_ - 4)); }

  std::string& out_;
  std::size_t start_ = 0;
};

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }

// A string's length and flag must sit in one record with at least its first
// character; characters continue in CONTINUE records, each opening with the
// flag byte again. A surrogate pair is kept in one record. The caller has
// left room for the header and the first two code units.
void PutSharedString(ContinuedRecord& rec, std::u16string_view text) {
  Put16(rec.Out(), static_cast<std::uint16_t>(text.size()));
  Put8(rec.Out(), 0x01);
  std::size_t done = 0;
  while (done < text.size()) {
    std::size_t n = std::min(rec.Room() / 2, text.size() - done);
    if (n > 0 && done + n < text.size() && IsHighSurrogate(text[done + n - 1])) --n;
    if (n == 0) {
      rec.Next();
      Put8(rec.Out(), 0x01);
      continue;
    }
    PutUtf16(rec.Out(), text.substr(done, n));
    done += n;
  }
}

// Strings per bucket: at least 8, and no more than 128 buckets.
std::uint16_t StringsPerBucket(std::size_t count) {
  return static_cast<std::uint16_t>(std::max<std::size_t>(8, (count + 127) / 128));
}

void PutExtSst(std::string& out, std::uint16_t perBucket, const std::vector<Bucket>& buckets) {
  std::string data;
  Put16(data, perBucket);
  for (const Bucket& b : buckets) {
    Put32(data, b.streamPos);
    Put16(data, b.recordOffset);
    Put16(data, 0);
  }
  PutRecord(out, 0x00FF, data);
}

}  // namespace

std::uint32_t SharedStrings::Add(std::string_view utf8) {
  ++uses_;
  const auto [it, added] = index_.try_emplace(std::string(utf8), static_cast<std::uint32_t>(texts_.size()));
  if (added) texts_.push_back(Utf8ToUtf16(utf8));
  return it->second;
}

void SharedStrings::Write(std::string& stream) const {
  const std::uint16_t perBucket = StringsPerBucket(texts_.size());
  std::vector<Bucket> buckets;
  {
    ContinuedRecord rec(stream, 0x00FC);
    Put32(stream, uses_);
    Put32(stream, static_cast<std::uint32_t>(texts_.size()));
    for (std::size_t i = 0; i < texts_.size(); ++i) {
      // Length, flag and the first character, or surrogate pair.
      const std::size_t header = texts_[i].empty() ? 3 : 7;
      if (rec.Room() < header) rec.Next();
      if (i % perBucket == 0)
        buckets.push_back({static_cast<std::uint32_t>(rec.Position()),
                           static_cast<std::uint16_t>(rec.OffsetInRecord())});
      PutSharedString(rec, texts_[i]);
    }
  }
  PutExtSst(stream, perBucket, buckets);
}

}  // namespace marlo::xls
