/*
 * Builds replies on the wire. SaleRefusal fills a zeroed sale reply from a status, value and
 * message, or from a thrown Refused. SaleReply sends any sale reply's raw bytes.
 */
#include "server/replies.h"

namespace marlo::topupd {

AddMoneyReply SaleRefusal(int32_t status, std::string_view message, int32_t value) {
  AddMoneyReply r{};
  r.status = status;
  r.value = value;
  SetComposedText(r.message, message);
  return r;
}

AddMoneyReply SaleRefusal(const Refused& refused) {
  return SaleRefusal(refused.status(), refused.what(), refused.value());
}

Reply SaleReply(const AddMoneyReply& reply) {
  Reply r = RecordReply(reply, std::to_string(reply.status));
  // A success keeps its message out of the log note; only a refusal logs its text.
  if (reply.status != 0) r.note = GetText(reply.message);
  return r;
}

Reply StatusReply(int32_t status, std::string_view note) {
  Reply r;
  r.bytes.assign(reinterpret_cast<const char*>(&status), sizeof status);
  r.status = std::to_string(status);
  r.note = std::string(note);
  return r;
}

}  // namespace marlo::topupd
