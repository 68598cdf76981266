/*
 * Row backgrounds: TrjnType 1, 3 and 10 have their own colours, and any other positive TrjnType
 * shares one. Type -1 counts only below TrjnType 1.
 */
#include "client/platform/grid/record_row_colour.h"

namespace marlo {

std::optional<QColor> RecordRowColour(long long trjnType, long long type) {
  if (trjnType == 1) return QColor(0xB9, 0xF2, 0xCD);
  if (trjnType == 3) return QColor(0x9E, 0xE4, 0xE7);
  if (trjnType == 10) return QColor(0xEB, 0xCB, 0x9C);
  if (trjnType >= 1) return QColor(0xE2, 0xD1, 0x8D);
  if (type == -1) return QColor(0xFB, 0x83, 0x33);
  return std::nullopt;
}

}  // namespace marlo
