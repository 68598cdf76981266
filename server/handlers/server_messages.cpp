// Messages from the network to an account (tMesInfo; account 0 is every
// account), polled on the message port (310). The client sends the time
// stamp of the last message it has and gets the next one after it, or an
// empty reply. Messages stored in the same second are told apart by the
// milliseconds of the time stamp: the n-th of a second carries n ms, so each
// message is delivered once, in order.
#include <algorithm>

#include "common/datetime.h"
#include "common/records.h"
#include "server/handlers/handlers.h"
#include "server/replies.h"

namespace marlo::topupd {

namespace {

constexpr int kMaxPerSecond = 999;

Reply NoMessage(std::string note) {
  Reply r;
  r.status = "empty";
  r.note = std::move(note);
  return r;
}

Reply HandleMessagePoll(Services& s, const Request& rq) {
  const auto req = BodyAs<GetMesInfoReply>(rq);
  if (req.accountId != rq.accountId) return NoMessage("poll for another account");
  const DateTime last(req.timeStamp);
  if (!last.isValid()) return NoMessage("bad time stamp");
  const DateTime::Parts p = last.parts();
  const std::string lastSecond =
      DateTime::fromParts(p.year, p.month, p.day, p.hour, p.minute, p.second)->toString();
  const int lastRank = p.msec;

  GetMesInfoReply reply{};
  bool found = false;
  s.db.Read([&](Connection& c) {
    Statement& q = c.Prepare(
                        "SELECT MainID, MesTitle, MesContent, SendTime FROM tMesInfo "
                        "WHERE tJMYH_MainID IN (0, ?1) AND SendTime >= ?2 "
                        "ORDER BY SendTime, MainID")
                      .BindAll(rq.accountId, lastSecond);
    std::string second;
    int rank = 0;
    while (!found && q.Step()) {
      const std::string sent = q.Text(3);
      rank = sent == second ? rank + 1 : 1;
      second = sent;
      // Past the milliseconds of a second the rest of its messages are not sent.
      if (sent == lastSecond && std::min(rank, kMaxPerSecond) <= lastRank) continue;
      const auto at = DateTime::parse(sent);
      if (!at) continue;
      reply.accountId = static_cast<int32_t>(rq.accountId);
      reply.type = static_cast<int32_t>(q.Int(0));
      SetComposedText(reply.title, q.Text(1));
      SetComposedText(reply.content, q.Text(2));
      reply.timeStamp = at->days() + std::min(rank, kMaxPerSecond) / 86400000.0;
      found = true;
    }
    q.Reset();
  });
  if (!found) return NoMessage("no new message");
  Reply r = RecordReply(reply, "0");
  r.note = "message " + std::to_string(reply.type);
  return r;
}

}  // namespace

void RegisterServerMessageHandlers(DispatchTable& table) {
  table.Add(310, {HandleMessagePoll, ReplyForm::Record, sizeof(GetMesInfoReply), false});
}

}  // namespace marlo::topupd
