// The before-print step every receipt shares: the bill picture (there only to
// line the fields up in the designer) is hidden, and the eight fields are
// moved by the printer offsets moX0..7 / moY0..7 from CliSet.ini.
#pragma once

#include <array>
#include <cstdint>

#include <QString>

#include "client/platform/receipt/receipt_template.h"

namespace marlo::receipt {

// The field moved by offset index i.
inline constexpr std::array<const char*, 8> kOffsetObjects = {
    "moDate", "moTel", "moPayItem", "moPayMoney", "moDXMoney", "moHJMoney", "moAdress", "moBillMemo"};
inline constexpr const char* kBillPicture = "picBill";

// Hides picBill and adds moX[i] / moY[i] (report units) to the left and top of
// the field of index i. Fields the template lacks are skipped.
//
// The template is a fresh copy for every print and this runs once on it, so
// each field moves by its own offset exactly once. (The older program ran its
// hook before every object the engine drew and shifted all eight fields each
// time, so a field ended up moved by a multiple of its offset; with the
// default offsets of 0 both come to the same.)
void ApplyReceiptOffsets(ReceiptTemplate& receipt, const std::array<int32_t, 8>& moX,
                         const std::array<int32_t, 8>& moY);

}  // namespace marlo::receipt
