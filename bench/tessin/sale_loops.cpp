/*
 * Builds the fixed request and reply frames the benchmarks exchange, both under this process's
 * client id, so the bare loops send exactly what the library sends.
 */
#include "sale_loops.h"

#include <cstring>

#include "brevik/frame.h"

namespace marlo::bench {

const std::vector<uint8_t>& ReplyFrame() {
  static const std::vector<uint8_t> frame = [] {
    std::vector<uint8_t> payload(sizeof(AddMoneyReply), 0);
    // Offset 220 is inside the reply record.
    payload[kReplyRecordIdOffset] = 7;  // a record id, so the reply is not all zeros
    return BuildFrame(ProcessClientId(), payload);
  }();
  return frame;
}

AddMoneyRequest Sale() {
  AddMoneyRequest r{};
  SetRaw(r.target, "13800138000");
  r.amount = 5000;
  r.saleSeq = 1;
  return r;
}

std::vector<uint8_t> SaleFrame() {
  // The first 4 zero bytes are the command code 0, placed before the record.
  std::vector<uint8_t> payload(4 + sizeof(AddMoneyRequest), 0);
  const AddMoneyRequest request = Sale();
  std::memcpy(payload.data() + 4, &request, sizeof request);
  return BuildFrame(ProcessClientId(), payload);
}

}  // namespace marlo::bench
