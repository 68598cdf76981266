#include "client/platform/xls/compound_file.h"

#include <cstdint>
#include <string_view>

#include "client/platform/xls/byte_writer.h"
#include "client/platform/xls/utf16.h"

namespace marlo::xls {
namespace {

constexpr std::size_t kSector = 512;
constexpr std::size_t kMiniStreamCutoff = 4096;
constexpr std::uint32_t kIdsPerSector = kSector / 4;       // FAT entries per sector
constexpr std::uint32_t kHeaderDifat = 109;                // FAT sectors the header lists
constexpr std::uint32_t kDifatPerSector = kIdsPerSector - 1;  // the last one chains on

constexpr std::uint32_t kDifSect = 0xFFFFFFFC;
constexpr std::uint32_t kFatSect = 0xFFFFFFFD;
constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr std::uint32_t kFree = 0xFFFFFFFF;
constexpr std::uint32_t kNoStream = 0xFFFFFFFF;

std::uint32_t CeilDiv(std::uint64_t n, std::uint64_t d) {
  return static_cast<std::uint32_t>((n + d - 1) / d);
}

// Where each part of the file sits, in sector numbers after the header.
struct Layout {
  std::uint32_t streamSectors = 0;  // sectors 0 .. streamSectors-1
  std::uint32_t directory = 0;      // one sector
  std::uint32_t fatFirst = 0, fatCount = 0;
  std::uint32_t difatFirst = 0, difatCount = 0;
};

// The FAT must also map its own sectors and the DIFAT's, so their counts
// feed back on each other; grow them until they cover everything.
Layout PlanLayout(std::size_t streamBytes) {
  Layout l;
  l.streamSectors = CeilDiv(streamBytes, kSector);
  l.directory = l.streamSectors;
  l.fatFirst = l.directory + 1;
  for (;;) {
    const std::uint32_t total = l.streamSectors + 1 + l.fatCount + l.difatCount;
    const std::uint32_t fat = CeilDiv(total, kIdsPerSector);
    const std::uint32_t difat = fat > kHeaderDifat ? CeilDiv(fat - kHeaderDifat, kDifatPerSector) : 0;
    if (fat == l.fatCount && difat == l.difatCount) break;
    l.fatCount = fat;
    l.difatCount = difat;
  }
  l.difatFirst = l.fatFirst + l.fatCount;
  return l;
}

void PutHeader(std::string& out, const Layout& l) {
  out.append("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
  out.append(16, '\0');        // class id
  Put16(out, 0x003E);          // minor version
  Put16(out, 0x0003);          // major version 3: 512-byte sectors
  Put16(out, 0xFFFE);          // little-endian
  Put16(out, 9);               // sector size 2^9
  Put16(out, 6);               // mini sector size 2^6
  out.append(6, '\0');
  Put32(out, 0);               // directory sectors: always 0 in version 3
  Put32(out, l.fatCount);
  Put32(out, l.directory);
  Put32(out, 0);               // transaction signature
  Put32(out, kMiniStreamCutoff);
  Put32(out, kEndOfChain);     // no mini FAT
  Put32(out, 0);
  Put32(out, l.difatCount ? l.difatFirst : kEndOfChain);
  Put32(out, l.difatCount);
  for (std::uint32_t i = 0; i < kHeaderDifat; ++i)
    Put32(out, i < l.fatCount ? l.fatFirst + i : kFree);
}

void PutDirectoryEntry(std::string& out, std::u16string_view name, std::uint8_t type,
                       std::uint32_t child, std::uint32_t start, std::uint32_t size) {
  const std::size_t begin = out.size();
  PutUtf16(out, name);
  out.resize(begin + 64, '\0');
  Put16(out, static_cast<std::uint16_t>(name.empty() ? 0 : (name.size() + 1) * 2));
  Put8(out, type);
  Put8(out, 1);                // black in the red-black tree
  Put32(out, kNoStream);       // left sibling
  Put32(out, kNoStream);       // right sibling
  Put32(out, child);
  out.append(16 + 4 + 8 + 8, '\0');  // class id, state bits, creation and change times
  Put32(out, start);
  Put32(out, size);
  Put32(out, 0);               // high half of the size: 0 in version 3
}

void PutDirectory(std::string& out, std::uint32_t streamSize) {
  PutDirectoryEntry(out, u"Root Entry", 5, 1, kEndOfChain, 0);
  PutDirectoryEntry(out, u"Workbook", 2, kNoStream, 0, streamSize);
  PutDirectoryEntry(out, u"", 0, kNoStream, 0, 0);
  PutDirectoryEntry(out, u"", 0, kNoStream, 0, 0);
}

void PutFat(std::string& out, const Layout& l) {
  for (std::uint32_t s = 0; s + 1 < l.streamSectors; ++s) Put32(out, s + 1);
  Put32(out, kEndOfChain);     // last stream sector
  Put32(out, kEndOfChain);     // the directory
  for (std::uint32_t i = 0; i < l.fatCount; ++i) Put32(out, kFatSect);
  for (std::uint32_t i = 0; i < l.difatCount; ++i) Put32(out, kDifSect);
  const std::uint32_t used = l.streamSectors + 1 + l.fatCount + l.difatCount;
  for (std::uint32_t i = used; i < l.fatCount * kIdsPerSector; ++i) Put32(out, kFree);
}

// FAT sectors past the header's 109, 127 to a sector, each sector ending
// with the number of the next.
void PutDifat(std::string& out, const Layout& l) {
  std::uint32_t fat = kHeaderDifat;
  for (std::uint32_t d = 0; d < l.difatCount; ++d) {
    for (std::uint32_t i = 0; i < kDifatPerSector; ++i, ++fat)
      Put32(out, fat < l.fatCount ? l.fatFirst + fat : kFree);
    Put32(out, d + 1 < l.difatCount ? l.difatFirst + d + 1 : kEndOfChain);
  }
}

}  // namespace

std::string CompoundFile(std::string workbook) {
  if (workbook.size() < kMiniStreamCutoff) workbook.resize(kMiniStreamCutoff, '\0');
  const Layout l = PlanLayout(workbook.size());
  std::string out;
  out.reserve(kSector * (1 + l.streamSectors + 1 + l.fatCount + l.difatCount));
  PutHeader(out, l);
  out.resize(kSector, '\0');
  out += workbook;
  out.resize(kSector * (1 + l.streamSectors), '\0');
  PutDirectory(out, static_cast<std::uint32_t>(workbook.size()));
  PutFat(out, l);
  PutDifat(out, l);
  return out;
}

}  // namespace marlo::xls
