// Arbitrary bytes as GBK from the wire and as UTF-8 from a window: reading
// never fails or grows past three bytes a byte, a text that converts comes
// back the same, a cut never splits a character or passes its limit, and a
// written field is NUL-terminated.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "common/gbk.h"
#include "fuzz/fuzz_check.h"

using marlo::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace marlo;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  Check(FromGbk(bytes).size() <= 3 * size);
  if (const auto gbk = ToGbk(bytes)) Check(FromGbk(*gbk) == bytes);
  for (size_t limit : {size_t{0}, size_t{1}, size / 2, size}) {
    const size_t cut = GbkCutLength(bytes, limit);
    Check(cut <= limit && cut <= size);
  }

  char field[21];
  std::memset(field, 'x', sizeof field);
  std::string error;
  if (WriteGbkField(field, sizeof field, bytes, &error)) {
    Check(field[sizeof field - 1] == '\0');
    const std::string back = ReadGbkField(field, sizeof field);
    Check(back.size() <= size && bytes.substr(0, back.size()) == back);
  } else {
    Check(!error.empty());
  }
  Check(ReadGbkField(bytes.data(), size).size() <= 3 * size);
  return 0;
}
