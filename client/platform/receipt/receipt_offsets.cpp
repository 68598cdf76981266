/*
 * Hides the bill picture and shifts the eight offset fields of one print copy by their printer
 * offsets.
 */
#include "client/platform/receipt/receipt_offsets.h"

namespace marlo::receipt {

void ApplyReceiptOffsets(ReceiptTemplate& receipt, const std::array<int32_t, 8>& moX,
                         const std::array<int32_t, 8>& moY) {
  if (ReceiptObject* picture = receipt.find(QLatin1String(kBillPicture))) picture->visible = false;
  for (size_t i = 0; i < kOffsetObjects.size(); ++i) {
    ReceiptObject* field = receipt.find(QLatin1String(kOffsetObjects[i]));
    // A field the template lacks, or a picture of that name, keeps its place. Example: moX[2] = 5
    // moves moPayItem 5 units right.
    if (field == nullptr || field->kind != ObjectKind::Text) continue;
    field->rect.translate(moX[i], moY[i]);
  }
}

}  // namespace marlo::receipt
