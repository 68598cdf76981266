#include "client/platform/xls/workbook_globals.h"

#include "client/platform/xls/biff_record.h"
#include "client/platform/xls/byte_writer.h"
#include "client/platform/xls/utf16.h"

namespace marlo::xls {
namespace {

void PutCodepage(std::string& out) {
  std::string data;
  Put16(data, 1200);  // texts are UTF-16
  PutRecord(out, 0x0042, data);
}

void PutWindow1(std::string& out) {
  std::string data;
  Put16(data, 0);       // position
  Put16(data, 0);
  Put16(data, 0x3A5C);  // size, in twips
  Put16(data, 0x23BE);
  Put16(data, 0x0038);  // show both scroll bars and the sheet tabs
  Put16(data, 0);       // active sheet
  Put16(data, 0);       // first visible tab
  Put16(data, 1);       // selected tabs
  Put16(data, 600);     // tab bar width, per mille
  PutRecord(out, 0x003D, data);
}

// Readers expect fonts 0 to 3 (index 4 is never used); all are the same
// 10-point Arial.
void PutFonts(std::string& out) {
  for (int i = 0; i < 4; ++i) {
    std::string data;
    Put16(data, 200);     // height in twentieths of a point
    Put16(data, 0);       // no italic, strike-out...
    Put16(data, 0x7FFF);  // automatic colour
    Put16(data, 400);     // normal weight
    Put16(data, 0);       // no super- or subscript
    Put8(data, 0);        // no underline
    Put8(data, 0);        // family
    Put8(data, 0);        // character set
    Put8(data, 0);
    PutShortUnicode(data, u"Arial");
    PutRecord(out, 0x0031, data);
  }
}

enum class XfKind { NormalStyle, OtherStyle, Cell };

// An extended format: font 0, bottom-aligned, no borders or fill. The Normal
// style defines every attribute; the other styles only their font; a cell
// format takes all from Normal except its number format, when not General.
void PutXf(std::string& out, XfKind kind, std::uint16_t numberFormat = 0) {
  const bool style = kind != XfKind::Cell;
  std::string data;
  Put16(data, 0);                          // font
  Put16(data, numberFormat);               // 0: General
  Put16(data, style ? 0xFFF5 : 0x0001);    // locked; style formats have no parent
  Put8(data, 0x20);                        // bottom-aligned
  Put8(data, 0);                           // no rotation
  Put8(data, 0);                           // no indent
  // Style: the groups it ignores; cell: the groups it sets itself.
  Put8(data, kind == XfKind::OtherStyle ? 0xF4 : numberFormat != 0 ? 0x04 : 0x00);
  Put32(data, 0);                          // borders
  Put32(data, 0);
  Put16(data, 0x20C0);                     // default pattern colours
  PutRecord(out, 0x00E0, data);
}

// The number formats of the columns, numbered from 164 (below are Excel's own).
void PutNumberFormats(std::string& out, const CellFormats& formats) {
  std::uint16_t index = CellFormats::kFirstCustomFormat;
  for (const std::string& format : formats.formats()) {
    const std::u16string text = Utf8ToUtf16(format);
    std::string data;
    Put16(data, index++);
    Put16(data, static_cast<std::uint16_t>(text.size()));
    Put8(data, 0x01);  // 16-bit characters
    PutUtf16(data, text);
    PutRecord(out, 0x041E, data);
  }
}

void PutFormats(std::string& out, const CellFormats& formats) {
  PutXf(out, XfKind::NormalStyle);
  for (std::uint16_t i = 1; i < kCellXf; ++i) PutXf(out, XfKind::OtherStyle);
  PutXf(out, XfKind::Cell);
  for (std::size_t i = 0; i < formats.formats().size(); ++i)
    PutXf(out, XfKind::Cell, static_cast<std::uint16_t>(CellFormats::kFirstCustomFormat + i));
}

// The built-in Normal style, on style format 0.
void PutStyle(std::string& out) {
  std::string data;
  Put16(data, 0x8000);
  Put8(data, 0);     // Normal
  Put8(data, 0xFF);  // no outline level
  PutRecord(out, 0x0293, data);
}

// The sheet's entry; returns where its stream position goes.
std::size_t PutBoundSheet(std::string& out, std::u16string_view name) {
  std::string data;
  Put32(data, 0);  // stream position, patched once known
  Put8(data, 0);   // visible
  Put8(data, 0);   // worksheet
  PutShortUnicode(data, name);
  const std::size_t at = out.size() + 4;
  PutRecord(out, 0x0085, data);
  return at;
}

}  // namespace

std::string WorkbookStream(std::u16string_view sheetName, const CellFormats& formats, const SharedStrings& strings,
                           std::string_view sheetSubstream) {
  std::string out;
  PutBof(out, kGlobalsSubstream);
  PutCodepage(out);
  PutWindow1(out);
  PutFonts(out);
  PutNumberFormats(out, formats);
  PutFormats(out, formats);
  PutStyle(out);
  const std::size_t sheetPos = PutBoundSheet(out, sheetName);
  strings.Write(out);
  PutEof(out);
  Patch32(out, sheetPos, static_cast<std::uint32_t>(out.size()));
  out.append(sheetSubstream);
  return out;
}

}  // namespace marlo::xls
