/*
 * Utf8ToUtf16 walks the text one sequence at a time through Decode, which checks the lead byte,
 * the continuation bytes and the value's range, and yields U+FFFD for any sequence that fails.
 * Code points above U+FFFF are split into a surrogate pair. PutUtf16 appends each unit through
 * Put16.
 */
#include "client/platform/xls/utf16.h"

#include "client/platform/xls/byte_writer.h"

namespace marlo::xls {
namespace {

constexpr char16_t kReplacement = 0xFFFD;

// Length of the sequence a lead byte starts, 0 when it cannot start one.
int SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  // 0xC0 and 0xC1 are left out because they could only start overlong two-byte forms of ASCII.
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// Decodes one sequence at text[i]; advances i past what was consumed.
char32_t Decode(std::string_view text, std::size_t& i) {
  const auto lead = static_cast<unsigned char>(text[i]);
  const int length = SequenceLength(lead);
  if (length == 0) {
    ++i;
    return kReplacement;
  }
  if (length == 1) {
    ++i;
    return lead;
  }
  // Keeps the lead's payload bits. For a length of 3 the mask is 0xFF >> 4 = 0x0F, so 0xE4 gives
  // 0x4.
  char32_t code = lead & (0xFF >> (length + 1));
  std::size_t j = i + 1;
  for (int k = 1; k < length; ++k, ++j) {
    if (j >= text.size()) break;
    const auto next = static_cast<unsigned char>(text[j]);
    // A truncated or interrupted sequence stops here. The byte that broke it is not consumed, so
    // the next call decodes it on its own.
    if ((next & 0xC0) != 0x80) break;
    code = (code << 6) | (next & 0x3F);
  }
  const bool complete = j - i == static_cast<std::size_t>(length);
  i = j;
  static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  // The kSmallest test catches overlong forms. E0 80 80 decodes to 0, which is below 0x800, so it
  // becomes U+FFFD.
  if (!complete || code < kSmallest[length] || code > 0x10FFFF ||
      (code >= 0xD800 && code <= 0xDFFF))
    return kReplacement;
  return code;
}

}  // namespace

std::u16string Utf8ToUtf16(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const char32_t code = Decode(text, i);
    if (code < 0x10000) {
      out.push_back(static_cast<char16_t>(code));
    } else {
      // For U+1F600, rest is 0xF600, which gives the units 0xD800 + 0x3D = 0xD83D and 0xDC00 +
      // 0x200 = 0xDE00.
      const char32_t rest = code - 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (rest >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (rest & 0x3FF)));
    }
  }
  return out;
}

void PutUtf16(std::string& out, std::u16string_view text) {
  for (char16_t unit : text) Put16(out, unit);
}

}  // namespace marlo::xls
