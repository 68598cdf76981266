// The OLE compound file (version 3, 512-byte sectors) that carries a
// workbook: one stream named "Workbook" under the root storage.
#pragma once

#include <string>

namespace marlo::xls {

// Streams under 4096 bytes would belong in the mini stream; instead the
// workbook is padded with zero bytes up to 4096, which readers ignore after
// the last EOF record. That keeps the container to one kind of allocation:
// the stream's sectors, one directory sector, the FAT sectors and, past 109
// FAT sectors (about 7 MB), the DIFAT sectors that list the rest.
std::string CompoundFile(std::string workbook);

}  // namespace marlo::xls
