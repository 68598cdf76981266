// The BIFF8 record frame and the string forms records embed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace marlo::xls {

// Record data above this size must continue in CONTINUE records.
constexpr std::size_t kMaxRecordData = 8224;
constexpr std::uint16_t kContinue = 0x003C;

// The substream kinds a BOF record opens.
constexpr std::uint16_t kGlobalsSubstream = 0x0005;
constexpr std::uint16_t kSheetSubstream = 0x0010;

// The style and cell formats the workbook defines: 16 style formats, then
// the one cell format every cell and column uses.
constexpr std::uint16_t kCellXf = 16;

void PutRecord(std::string& out, std::uint16_t type, std::string_view data);
void PutBof(std::string& out, std::uint16_t substream);
void PutEof(std::string& out);

// A string with an 8-bit length and the Unicode flag, as in sheet and font
// names. The caller keeps it under 256 code units.
void PutShortUnicode(std::string& out, std::u16string_view text);

}  // namespace marlo::xls
