#include "common/gbk.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iconv.h>

namespace marlo {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD in UTF-8

// One iconv descriptor per thread and direction: iconv_t is not safe to share,
// and opening one per call costs more than the conversion of a record field.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    if (Ok()) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  bool Ok() const { return cd_ != Invalid(); }

  // The descriptor, back in its initial state.
  iconv_t Fresh() {
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    return cd_;
  }

 private:
  static iconv_t Invalid() { return reinterpret_cast<iconv_t>(static_cast<intptr_t>(-1)); }
  iconv_t cd_;
};

Converter& ToGbkConverter() {
  thread_local Converter c("GBK", "UTF-8");
  return c;
}

Converter& FromGbkConverter() {
  thread_local Converter c("UTF-8", "GBK");
  return c;
}

// Converts as much of `in` as the converter accepts, appending to `out` and
// advancing `in`. Returns 0 when everything was converted, otherwise the errno
// that stopped it (EILSEQ or EINVAL) with `in` starting at the offending bytes.
int Convert(iconv_t cd, std::string_view& in, std::string& out) {
  while (!in.empty()) {
    const size_t old = out.size();
    // GBK to UTF-8 grows at most threefold (0x80 becomes U+20AC), UTF-8 to GBK never.
    out.resize(old + in.size() * 3 + 4);
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = in.size();
    char* dst = out.data() + old;
    size_t dstLeft = out.size() - old;
    const size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    const int err = r == static_cast<size_t>(-1) ? errno : 0;
    out.resize(out.size() - dstLeft);
    in.remove_prefix(in.size() - srcLeft);
    if (err != 0 && err != E2BIG) return err;
  }
  return 0;
}

bool IsLeadByte(unsigned char c) { return c >= 0x81 && c <= 0xFE; }
bool IsTrailByte(unsigned char c) { return c >= 0x40 && c <= 0xFE && c != 0x7F; }

// Width of the GBK character starting at gbk[i]: 2 for a lead byte followed by
// a valid trail byte, 1 for anything else (ASCII, 0x80, stray or truncated bytes).
size_t CharWidth(std::string_view gbk, size_t i) {
  const auto c = static_cast<unsigned char>(gbk[i]);
  if (IsLeadByte(c) && i + 1 < gbk.size() && IsTrailByte(static_cast<unsigned char>(gbk[i + 1])))
    return 2;
  return 1;
}

// Decodes one UTF-8 sequence at the start of s (strict: no overlong forms, no
// surrogates, nothing above U+10FFFF). Returns its length, 0 when invalid.
size_t DecodeUtf8(std::string_view s, char32_t& cp) {
  if (s.empty()) return 0;
  const auto b0 = static_cast<unsigned char>(s[0]);
  size_t len;
  char32_t min;
  if (b0 < 0x80) {
    cp = b0;
    return 1;
  } else if ((b0 & 0xE0) == 0xC0) {
    len = 2, cp = b0 & 0x1F, min = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    len = 3, cp = b0 & 0x0F, min = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    len = 4, cp = b0 & 0x07, min = 0x10000;
  } else {
    return 0;
  }
  if (s.size() < len) return 0;
  for (size_t k = 1; k < len; ++k) {
    const auto b = static_cast<unsigned char>(s[k]);
    if ((b & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return len;
}

void SetError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

}  // namespace

std::optional<std::string> ToGbk(std::string_view utf8, std::string* error) {
  // Validate first so that the error can tell bad input from an unmappable character.
  for (size_t i = 0; i < utf8.size();) {
    char32_t cp;
    const size_t len = DecodeUtf8(utf8.substr(i), cp);
    if (len == 0) {
      SetError(error, "invalid UTF-8 at byte " + std::to_string(i));
      return std::nullopt;
    }
    i += len;
  }
  Converter& conv = ToGbkConverter();
  if (!conv.Ok()) {
    SetError(error, "no GBK converter available (glibc gconv modules missing)");
    return std::nullopt;
  }
  std::string out;
  std::string_view rest = utf8;
  if (Convert(conv.Fresh(), rest, out) != 0) {
    char32_t cp = 0;
    const size_t len = DecodeUtf8(rest, cp);
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(cp));
    SetError(error, "character \"" + std::string(rest.substr(0, len)) + "\" (" + code + ") at byte " +
                        std::to_string(utf8.size() - rest.size()) + " has no GBK form");
    return std::nullopt;
  }
  return out;
}

std::string ToGbkLossy(std::string_view utf8) {
  if (std::optional<std::string> whole = ToGbk(utf8)) return *whole;
  std::string out;
  while (!utf8.empty()) {
    char32_t cp = 0;
    const size_t len = std::max<size_t>(DecodeUtf8(utf8, cp), 1);
    const std::optional<std::string> one = ToGbk(utf8.substr(0, len));  // nothing for an invalid byte
    out += one ? *one : std::string("?");
    utf8.remove_prefix(len);
  }
  return out;
}

void WriteComposedGbkField(char* field, size_t size, std::string_view utf8) {
  if (field == nullptr || size == 0) return;
  const std::string gbk = ToGbkLossy(utf8);
  const size_t n = GbkCutLength(gbk, size - 1);
  std::memcpy(field, gbk.data(), n);
  std::memset(field + n, 0, size - n);
}

std::string FromGbk(std::string_view gbk) {
  Converter& conv = FromGbkConverter();
  std::string out;
  out.reserve(gbk.size() + gbk.size() / 2);
  while (!gbk.empty()) {
    if (!conv.Ok()) {
      // Without a converter only ASCII can be trusted.
      const auto c = static_cast<unsigned char>(gbk[0]);
      if (c < 0x80)
        out += static_cast<char>(c);
      else
        out += kReplacement;
      gbk.remove_prefix(CharWidth(gbk, 0));
      continue;
    }
    if (Convert(conv.Fresh(), gbk, out) == 0) break;
    out += kReplacement;
    gbk.remove_prefix(CharWidth(gbk, 0));
  }
  return out;
}

size_t GbkCutLength(std::string_view gbk, size_t maxBytes) {
  size_t i = 0;
  while (i < gbk.size()) {
    const size_t w = CharWidth(gbk, i);
    if (i + w > maxBytes) break;
    i += w;
  }
  return i;
}

bool WriteGbkField(char* field, size_t size, std::string_view utf8, std::string* error) {
  if (field == nullptr || size == 0) {
    SetError(error, "the field has no room for a text");
    return false;
  }
  const std::optional<std::string> gbk = ToGbk(utf8, error);
  if (!gbk) return false;
  const size_t n = GbkCutLength(*gbk, size - 1);
  std::memcpy(field, gbk->data(), n);
  std::memset(field + n, 0, size - n);
  return true;
}

std::string ReadGbkField(const char* field, size_t size) {
  if (field == nullptr) return {};
  const auto* end = static_cast<const char*>(std::memchr(field, 0, size));
  return FromGbk(std::string_view(field, end ? static_cast<size_t>(end - field) : size));
}

}  // namespace marlo
