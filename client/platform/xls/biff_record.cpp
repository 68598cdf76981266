#include "client/platform/xls/biff_record.h"

#include "client/platform/xls/byte_writer.h"
#include "client/platform/xls/utf16.h"

namespace marlo::xls {

void PutRecord(std::string& out, std::uint16_t type, std::string_view data) {
  Put16(out, type);
  Put16(out, static_cast<std::uint16_t>(data.size()));
  out.append(data);
}

void PutBof(std::string& out, std::uint16_t substream) {
  std::string data;
  Put16(data, 0x0600);  // BIFF8
  Put16(data, substream);
  Put16(data, 0x0DBB);  // build and year of the application that wrote it
  Put16(data, 0x07CC);
  Put32(data, 0);       // file history flags
  Put32(data, 0x06);    // lowest BIFF version that can read it
  PutRecord(out, 0x0809, data);
}

void PutEof(std::string& out) { PutRecord(out, 0x000A, {}); }

void PutShortUnicode(std::string& out, std::u16string_view text) {
  Put8(out, static_cast<std::uint8_t>(text.size()));
  Put8(out, 0x01);  // 16-bit characters
  PutUtf16(out, text);
}

}  // namespace marlo::xls
