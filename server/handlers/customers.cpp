// Customer look-ups (tCusInfo). The counter program's look-up worker sends
// GetCusInfo with command code 307 (the code is the server's choice; the
// client passes it through): a GetCusInfoRequest with the key at 8 and
//   offset 0 = 5: an account with a biller, the bill item's name at 128;
//   otherwise offset 315 = 0 for a full look-up, 1 for a basic one.
// The reply is a status and the record back with the key at 8, the
// customer's name at 128, the card type at 250 and the balance (fen) at 311.
// A basic look-up gives the card type only; full and biller look-ups need the
// account's customer look-up right (status 10 without it). Status 21: no such
// customer. 306 is the full look-up with a 632-byte reply (the record first).
#include <cstring>

#include "common/records.h"
#include "common/text.h"
#include "server/handlers/handlers.h"
#include "server/replies.h"
#include "server/sale/accounts.h"
#include "server/status.h"

namespace marlo::topupd {

namespace {

constexpr int32_t kBillerLookup = 5;
constexpr int32_t kBasicLookup = 1;

// The record as the client reads it back, and the status to send with it.
struct Lookup {
  int32_t status = kOk;
  GetCusInfoRequest record{};
  std::string note;
};

Lookup Find(Services& s, const Request& rq, const GetCusInfoRequest& req) {
  Lookup out;
  out.record = req;
  std::memset(out.record.detail1, 0, sizeof out.record.detail1);
  std::memset(out.record.detail3, 0, sizeof out.record.detail3);
  out.record.customerBalance = 0;
  out.record.accountId = static_cast<int32_t>(rq.accountId);
  if (req.accountId != 0 && req.accountId != rq.accountId) {
    out.status = kNotAllowed;
    out.note = "look-up for another account";
    return out;
  }
  const bool biller = req.itemId == kBillerLookup;
  const bool basic = !biller && req.kind == kBasicLookup;
  const std::string key = Trim(GetText(req.target));
  const std::string itemName = Trim(GetText(req.detail1));
  s.db.Read([&](Connection& c) {
    const auto account = LoadAccount(c, rq.accountId);
    if (!basic && (!account || !account->canQueryCustomer)) {
      out.status = kNotAllowed;
      out.note = "no customer look-up right";
      return;
    }
    int64_t itemId = 0;
    if (biller) {
      const auto item =
          c.QueryInt("SELECT MainID FROM tTradeKind WHERE KindName = ? AND Type = 2", itemName);
      if (!item) {
        out.status = kUnknown;
        out.note = "no bill item " + itemName;
        return;
      }
      itemId = *item;
    }
    Statement& q = c.Prepare(
                        "SELECT CusName, CusYEFen, CardType FROM tCusInfo "
                        "WHERE CusTel = ? AND tTradeKind_MainID = ?")
                      .BindAll(key, itemId);
    if (!q.Step()) {
      out.status = kUnknown;
      out.note = "no customer " + key;
    } else {
      if (!basic) {
        SetComposedText(out.record.detail1, q.Text(0));
        out.record.customerBalance = static_cast<int32_t>(q.Int(1));
      }
      SetComposedText(out.record.detail3, q.Text(2));
      out.note = basic ? "basic" : "full";
    }
    q.Reset();
  });
  SetComposedText(out.record.target, key);
  return out;
}

Reply HandleCustomer(Services& s, const Request& rq) {
  const Lookup found = Find(s, rq, BodyAs<GetCusInfoRequest>(rq));
  Reply r = StatusRecordReply(found.status, found.record);
  r.note = found.note;
  return r;
}

Reply HandleCustomerBoss(Services& s, const Request& rq) {
  auto req = BodyAs<GetCusInfoByNGBOSSRequest>(rq);
  req.itemId = 0;
  req.kind = 0;
  const Lookup found = Find(s, rq, req);
  GetCusInfoByNGBOSSReply reply{};
  std::memcpy(reply.data, &found.record, sizeof found.record);
  Reply r = StatusRecordReply(found.status, reply);
  r.note = found.note;
  return r;
}

}  // namespace

void RegisterCustomerHandlers(DispatchTable& table) {
  table.Add(307, {HandleCustomer, ReplyForm::StatusRecord, sizeof(GetCusInfoRequest), false});
  table.Add(306, {HandleCustomerBoss, ReplyForm::StatusRecord, sizeof(GetCusInfoByNGBOSSRequest),
                  false});
}

}  // namespace marlo::topupd
