// The bulletin the client scrolls and pops up (302), and 303, whose reply the
// client discards: both answer the current bulletin as a 300-byte text.
#include "common/records.h"
#include "server/clock.h"
#include "server/db/config.h"
#include "server/handlers/handlers.h"
#include "server/replies.h"

namespace marlo::topupd {

namespace {

std::string CurrentBulletin(Connection& c) {
  const std::string now = LocalTimeText();
  auto dated = c.QueryText(
      "SELECT GGContent FROM tGGInfo WHERE FBSJ <= ?1 AND (JSSJ = '' OR JSSJ > ?1) "
      "ORDER BY FBSJ DESC, MainID DESC LIMIT 1",
      now);
  return dated ? *dated : ReadConfig(c, "Bulletin");
}

Reply HandleBulletin(Services& s, const Request&) {
  GetGGInfoReply reply{};
  const std::string text = s.db.Read([](Connection& c) { return CurrentBulletin(c); });
  SetComposedText(reply.text, text);
  return RecordReply(reply, "0");
}

}  // namespace

void RegisterBulletinHandlers(DispatchTable& table) {
  table.Add(302, {HandleBulletin, ReplyForm::Record, 0, false});
  table.Add(303, {HandleBulletin, ReplyForm::Record, sizeof(GetGGInfoFromDBRequest), false});
}

}  // namespace marlo::topupd
