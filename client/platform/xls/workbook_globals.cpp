#include "client/platform/xls/workbook_globals.h"

#include "client/platform/xls/biff_record.h"
#include "client/platform/xls/byte_writer.h"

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

// An extended format: General number format, font 0, bottom-aligned, no
// borders or fill. The Normal style defines every attribute; the other
// styles only their font; the cell format takes all from Normal.
void PutXf(std::string& out, XfKind kind) {
  const bool style = kind != XfKind::Cell;
  std::string data;
  Put16(data, 0);                          // font
  Put16(data, 0);                          // number format: General
  Put16(data, style ? 0xFFF5 : 0x0001);    // locked; style formats have no parent
  Put8(data, 0x20);                        // bottom-aligned
  Put8(data, 0);                           // no rotation
  Put8(data, 0);                           // no indent
  Put8(data, kind == XfKind::OtherStyle ? 0xF4 : 0x00);  // style: groups it ignores; cell: groups it overrides
  Put32(data, 0);                          // borders
  Put32(data, 0);
  Put16(data, 0x20C0);                     // default pattern colours
  PutRecord(out, 0x00E0, data);
}

void PutFormats(std::string& out) {
  PutXf(out, XfKind::NormalStyle);
  for (std::uint16_t i = 1; i < kCellXf; ++i) PutXf(out, XfKind::OtherStyle);
  PutXf(out, XfKind::Cell);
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

std::string WorkbookStream(std::u16string_view sheetName, const SharedStrings& strings,
                           std::string_view sheetSubstream) {
  std::string out;
  PutBof(out, kGlobalsSubstream);
  PutCodepage(out);
  PutWindow1(out);
  PutFonts(out);
  PutFormats(out);
  PutStyle(out);
  const std::size_t sheetPos = PutBoundSheet(out, sheetName);
  strings.Write(out);
  PutEof(out);
  Patch32(out, sheetPos, static_cast<std::uint32_t>(out.size()));
  out.append(sheetSubstream);
  return out;
}

}  // namespace marlo::xls
