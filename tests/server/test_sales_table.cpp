// Every sale and account movement through the real client library against
// topupd's demo network: one row per command and situation, each result code
// produced by the situation the server really finds. After every row the
// ledger must still add up, and a refused request must have written nothing.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <thread>

#include "topupd_fixture.h"

namespace marlo::test {
namespace {

// rc starts at -100 rather than 0, so a Sent that never went through Sending fails the table
// loop's ASSERT_EQ(sent.rc, 0) instead of passing as a success.
struct Sent {
  int rc = -100;
  AddMoneyReply reply{};
};

// One line of the table. The loop runs its parts in a fixed order: setup SQL, prepare, ledger
// count, send, teardown SQL, and only then the checks on status, value and check.
struct Row {
  const char* name;
  std::string user;
  std::function<Sent()> send;
  int32_t status;
  std::optional<int32_t> value = std::nullopt;  // offset 4 of the reply
  std::string setup = {};                       // SQL run before the row
  std::string teardown = {};                    // SQL run after it
  // Runs after the status and value checks. It gets the reply that the send filled.
  std::function<void(const AddMoneyReply&)> check = {};
  // Runs after setup and before the ledger is counted. Records it writes are therefore not held
  // against a refused row.
  std::function<void()> prepare = {};           // requests that make the situation
};

// The library call's result code and the reply it filled.
template <typename Call>
Sent Sending(Call call) {
  // The call gets a pointer to this Sent's zero-initialised reply, and its return value becomes
  // rc. The Sent is returned by value.
  Sent s;
  s.rc = call(&s.reply);
  return s;
}

Sent Money(AddMoneyRequest r, int32_t code) {
  // The lambda holds r by reference. That is sound only because Sending calls it before Money
  // returns. code picks the kind of operation, as in the table's headings: 0 top-up, 12 deposit
  // card, 14 commission.
  return Sending([&](AddMoneyReply* out) { return AddMoney(r, out, code, false); });
}
Sent Mqf(AddMoneyRequest r, int32_t code) {
  // The same request type serves several kinds of operation: bill items 6, QQ 11, business 18,
  // bids 19, goods 20.
  return Sending([&](AddMoneyReply* out) { return AddMQF(r, out, code); });
}
Sent Card(AddMoneyRequest r) {
  return Sending([&](AddMoneyReply* out) { return AddPhoneMoneyCard(r, out); });
}
Sent NumberCard(AddPhoneNumRequest r) {
  return Sending([&](AddMoneyReply* out) { return AddPhoneNum(r, out); });
}
Sent Reverse(FXMoneyRequest r) {
  return Sending([&](AddMoneyReply* out) { return FXMoney(r, out, 1); });
}
Sent AddSub(AddFXSRequest r) {
  return Sending([&](AddMoneyReply* out) { return AddFXS(r, out); });
}
Sent UpdateSub(AddFXSRequest r) {
  return Sending([&](AddMoneyReply* out) { return UpdateFXS(r, out); });
}
// fen may be negative to take money back from the sub-distributor. The "money back beyond its
// balance" row sends -10000000 and expects 3.
Sent SubMoney(int32_t subId, const std::string& yyzh, int32_t fen) {
  FXSAddMoneyRequest r{};
  r.subId = subId;
  r.amount = fen;
  SetRaw(r.yyzh, yyzh);
  SetComposedText(r.note, "周转");
  return Sending([&](AddMoneyReply* out) { return FXSAddMoney(r, out); });
}
Sent Message(const std::string& content) {
  AddLeaveMesRequest r{};
  SetComposedText(r.title, "留言");
  SetComposedText(r.content, content);
  return Sending([&](AddMoneyReply* out) { return AddLeaveMes(r, out); });
}
Sent CarrierOf(const std::string& number) {
  AddMoneyRequest r{};
  SetRaw(r.target, number);
  return Sending([&](AddMoneyReply* out) { return GetYYSID(r, out); });
}
// The card number goes into detail1 with one space on each side. The PIN goes into detail2 as it
// is.
AddMoneyRequest Deposit(const std::string& card, const std::string& pin) {
  AddMoneyRequest r{};
  SetRaw(r.detail1, " " + card + " ");
  SetRaw(r.detail2, pin);
  return r;
}

class SalesTable : public TopupdTest {
 protected:
  // The 100 ms carrier delay keeps a new top-up in state 0 long enough to be read. The 10 minutes
  // come back as the value 10 in the "same number again" rows.
  void SetUp() override { start({"--carrier-delay-ms", "100", "--same-number-minutes", "10"}); }

  // Both record tables are summed. A refused request must leave this total unchanged.
  int64_t ledgerRows() {
    return db_->integer("SELECT (SELECT count(*) FROM tJFRecord) + (SELECT count(*) FROM tCZRecord)");
  }
  // Waits until the carrier has moved the record to a final state.
  int64_t finalState(int32_t recordId) {
    // Polls up to 250 times, 20 ms apart, so about 5 s. States 5 and -1 count as final. After the
    // loop it returns whatever state it reads, so a caller expecting 5 or -1 fails instead of
    // hanging.
    const std::string sql = "SELECT Type FROM tJFRecord WHERE MainID = " + std::to_string(recordId);
    for (int i = 0; i < 250; ++i) {
      const int64_t state = db_->integer(sql);
      if (state == 5 || state == -1) return state;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return db_->integer(sql);
  }
};

// The rows run in order and depend on one another. The first top-up sets up the same-number
// refusals and is reversed later, and "no commission left" needs the row before it. Reordering
// rows changes their results.
TEST_F(SalesTable, EveryCommandAndSituation) {
  const std::string a = "8001";
  // Filled in by the rows that book these top-ups. The reversal rows read them.
  int32_t firstTopUp = 0;
  int32_t resubmitted = 0;
  // Filled by the prepare step of "reversal of a failed and refunded top-up".
  AddMoneyReply failed{};
  // Account ids are looked up once, before any row has changed the data.
  const int32_t idA = id(a), idSub1 = id("800101"), idSub2 = id("800102"), idB = id("8002");
  // Replaces the request's pay digest. An empty digest sends none.
  auto withPay = [](AddMoneyRequest r, const std::string& digest) {
    SetRaw(r.payDigest, digest);
    return r;
  };
  // The zeros fingerprint is not kFingerprint, so this computer is not in the list and the row
  // expects 10.
  const std::string checkClientOn =
      "UPDATE tJMYH SET IsNeedCheckCli = 1, CliSnStr = '00000000000000000000000000000000' "
      "WHERE YYZH = '8001'";
  const std::string checkClientOff =
      "UPDATE tJMYH SET IsNeedCheckCli = 0, CliSnStr = '' WHERE YYZH = '8001'";

  // Expected values subtract the 0.5 % rebate, truncated: 1000 gives 995 and 3000 gives 2985. A
  // bill item of 23456 loses 117 (from 117.28) and gains the fee of 100. The same-number rows
  // expect 8, with the minutes (10) or the count (1) as value.
  const std::vector<Row> rows = {
      // Phone top-ups (0). 8001 keeps a rebate of 0.5 %.
      {"top-up booked", a, [&] {
         // 5000 less a rebate of 25 gives the expected 4975. The record id is kept for the
         // reversal rows.
         Sent s = Money(TopUpRequest(a, "13900000001", 5000), 0);
         firstTopUp = s.reply.recordId;
         return s;
       }, 0, 4975},
      {"same number again, quick top-up: the minutes", a,
       [&] { return Money(TopUpRequest(a, "13900000001", 5000, 0), 0); }, 8, 10},
      {"same number again, payment window: the count", a,
       [&] { return Money(TopUpRequest(a, "13900000001", 5000, 1), 0); }, 8, 1},
      {"resubmission beyond the count goes through", a, [&] {
         // Kept for "reversal of another amount" and "reversal without the right". Both must be
         // refused with 10.
         Sent s = Money(TopUpRequest(a, "13900000001", 5000, 2), 0);
         resubmitted = s.reply.recordId;
         return s;
       }, 0, 4975},
      {"wrong pay password", a,
       [&] { return Money(withPay(TopUpRequest(a, "13900000002", 5000), PayDigestOf(a, "000000")), 0); },
       11},
      {"marketplace order without pay password (auto-delivery account)", a,
       [&] { return Money(withPay(TopUpRequest(a, "13900000003", 1000, 1), ""), 0); }, 0, 995},
      {"no carrier for the number", a, [&] { return Money(TopUpRequest(a, "12345678901", 5000), 0); }, 6},
      {"carrier's payments off", a, [&] { return Money(TopUpRequest(a, "13300000001", 5000), 0); }, 6,
       std::nullopt, "UPDATE tYYS SET IsActive = 0 WHERE MainID = 3",
       "UPDATE tYYS SET IsActive = 1 WHERE MainID = 3"},
      {"carrier's gateway down", a, [&] { return Money(TopUpRequest(a, "18600000001", 5000), 0); }, 7,
       std::nullopt, "UPDATE tYYS SET IsOnline = 0 WHERE MainID = 2",
       "UPDATE tYYS SET IsOnline = 1 WHERE MainID = 2"},
      {"network's float at the carrier short", a,
       [&] { return Money(TopUpRequest(a, "13300000002", 5000), 0); }, 2, std::nullopt,
       "UPDATE tYYS SET YEFen = 1000 WHERE MainID = 3",
       "UPDATE tYYS SET YEFen = 20000000 WHERE MainID = 3"},
      {"amount not in whole yuan", a, [&] { return Money(TopUpRequest(a, "13900000005", 5050), 0); }, 30},
      {"amount above the carrier's largest", a,
       [&] { return Money(TopUpRequest(a, "13900000005", 60000), 0); }, 30},
      {"check-client: another computer", a,
       [&] { return Money(TopUpRequest(a, "13900000006", 5000), 0); }, 10, std::nullopt, checkClientOn,
       checkClientOff},
      {"check-client: this computer listed", a,
       [&] { return Money(TopUpRequest(a, "13900000006", 5000), 0); }, 0, 4975,
       std::string("UPDATE tJMYH SET IsNeedCheckCli = 1, CliSnStr = 'X,") + kFingerprint +
           "' WHERE YYZH = '8001'",
       checkClientOff},
      {"balance short", "800102", [&] { return Money(TopUpRequest("800102", "13900000007", 50000), 0); }, 3},

      // Bill payment items (6) and QQ services (11).
      {"bill item paid, fee added", a, [&] { return Mqf(ItemRequest(a, "0512340001", 23456, 1), 6); }, 0,
       23456 - 117 + 100},
      {"bill item, same account again", a,
       [&] { return Mqf(ItemRequest(a, "0512340001", 100, 1), 6); }, 8, 10},
      {"bill item disabled", a, [&] { return Mqf(ItemRequest(a, "0512340002", 100, 4), 6); }, 20},
      {"a QQ item is no bill item", a, [&] { return Mqf(ItemRequest(a, "0512340002", 100, 11), 6); }, 20},
      {"QQ service, three units", a, [&] { return Mqf(ItemRequest(a, "10001", 300, 11), 11); }, 0, 2985},
      {"QQ service, part of a unit", a, [&] { return Mqf(ItemRequest(a, "10002", 150, 11), 11); }, 30},

      // Recharge and game point cards (9).
      {"recharge card sold", a, [&] { return Card(CardRequest(a, 1, 3000, 2)); }, 0, 2985, "", "",
       [](const AddMoneyReply& r) {
         // Only non-emptiness is checked, on the raw bytes. The card values themselves are not
         // compared.
         EXPECT_FALSE(GetRaw(r.text1).empty()) << "card password";
         EXPECT_FALSE(GetRaw(r.text2).empty()) << "card number";
       }},
      {"face value not offered", a, [&] { return Card(CardRequest(a, 1, 4000, 2)); }, 30},
      {"face value sold out", a, [&] { return Card(CardRequest(a, 2, 10000, 2)); }, 31},
      {"a recharge card type is no game card", a, [&] { return Card(CardRequest(a, 1, 3000, 7)); }, 20},
      {"game point card sold", a, [&] { return Card(CardRequest(a, 3, 1000, 7)); }, 0, 995},

      // Number cards (7) and bids (19).
      {"number card sold", a, [&] { return NumberCard(NumberCardRequest("13961234567", 1, 10000)); }, 0,
       10000},
      {"number already sold", a, [&] { return NumberCard(NumberCardRequest("13961234567", 1, 10000)); }, 22},
      {"no such number", a, [&] { return NumberCard(NumberCardRequest("13961239999", 99, 10000)); }, 21},
      {"another agent's number", a,
       [&] { return NumberCard(NumberCardRequest("13961232222", 6, 20000)); }, 21},
      {"number in auction", a, [&] { return NumberCard(NumberCardRequest("13961238888", 2, 88800)); }, 22},
      {"number's price differs", a,
       [&] { return NumberCard(NumberCardRequest("18661234321", 8, 5000)); }, 30},
      {"bid placed", a, [&] { return Mqf(BidRequest("13961238888", 2, 90000), 19); }, 0, 90000},
      {"bid not above the latest", a, [&] { return Mqf(BidRequest("13961238888", 2, 90000), 19); }, 30},
      {"bid on a number not in auction", a, [&] { return Mqf(BidRequest("18661234321", 8, 90000), 19); }, 22},
      {"bid on no such number", a, [&] { return Mqf(BidRequest("13961239999", 99, 90000), 19); }, 21},

      // Business handling (18).
      {"data service ordered", a, [&] { return Mqf(BusinessRequest(1, 1, "13912345678"), 18); }, 0, 995},
      {"business type stopped", a, [&] { return Mqf(BusinessRequest(3, 5, "13312345678"), 18); }, 20},
      {"business type of another carrier", a,
       [&] { return Mqf(BusinessRequest(1, 3, "13912345678"), 18); }, 20},

      // Goods (20): quantities in hundredths, member prices.
      {"own goods, 1.5 units", a, [&] { return Mqf(GoodsRequest(3, idA, 150), 20); }, 0, 2250},
      {"public goods of another holder", a, [&] { return Mqf(GoodsRequest(4, idB, 200), 20); }, 0, 600},
      {"more than the stock", a, [&] { return Mqf(GoodsRequest(1, idA, 600), 20); }, 31},
      {"goods of another holder than named", a, [&] { return Mqf(GoodsRequest(1, idB, 100), 20); }, 20},

      // Reversal (1).
      {"payment reversed", a, [&] { return Reverse(ReversalRequest(firstTopUp, 4975)); }, 0, 4975},
      {"reversed twice", a, [&] { return Reverse(ReversalRequest(firstTopUp, 4975)); }, 9},
      {"reversal of another amount", a, [&] { return Reverse(ReversalRequest(resubmitted, 100)); }, 10},
      {"reversal of no such payment", a, [&] { return Reverse(ReversalRequest(999999, 100)); }, 10},
      {"reversal of a failed and refunded top-up", a,
       [&] { return Reverse(ReversalRequest(failed.recordId, failed.value)); }, 10, std::nullopt, "",
       "", {}, [&] {
         // Books a fresh top-up that the demo carrier fails. It must be accepted (status 0) and
         // then reach -1, so the reversal that follows targets a record that was already refunded.
         // This runs before the ledger count, so the refund's rows are not blamed on the refused
         // reversal.
         failed = Money(TopUpRequest(a, "13900000004", 2000), 0).reply;
         EXPECT_EQ(+failed.status, 0);
         EXPECT_EQ(finalState(failed.recordId), -1) << "numbers ending in 4 fail";
       }},
      {"reversal without the right", "800102", [&] { return Reverse(ReversalRequest(resubmitted, 4975)); },
       10},

      // Deposit cards (12) and commission (14).
      {"deposit card", a, [&] { return Money(Deposit("CZK0001", "888888"), 12); }, 0, 10000, "", "",
       [](const AddMoneyReply& r) { EXPECT_FALSE(GetText(r.text1).empty()) << "message at 18"; }},
      {"deposit card used", a, [&] { return Money(Deposit("CZK0001", "888888"), 12); }, 22},
      {"deposit card with a wrong password", a, [&] { return Money(Deposit("CZK0002", "000000"), 12); }, 21},
      {"commission to balance", a, [&] {
         // Read before the request, because commission 14 moves all of it to the balance. The
         // reply's value must equal it, and the next row then finds none left (23).
         const int32_t earned = static_cast<int32_t>(
             db_->integer("SELECT DiscountMoneyFen FROM tJMYH WHERE YYZH = '8001'"));
         EXPECT_GT(earned, 0);
         // An empty request. Commission needs no fields.
         Sent s = Money(AddMoneyRequest{}, 14);
         EXPECT_EQ(+s.reply.value, earned);
         return s;
       }, 0},
      {"no commission left", a, [&] { return Money(AddMoneyRequest{}, 14); }, 23},

      // Sub-distributors (15, 16, 17).
      {"sub-distributor added", a, [&] { return AddSub(SubRequest(0, "800103", 20)); }, 0},
      {"sub-distributor name in use", a, [&] { return AddSub(SubRequest(0, "800103", 20)); }, 22},
      {"sub-distributor rebate above the agent's", a, [&] { return AddSub(SubRequest(0, "800104", 60)); },
       30},
      {"sub-distributor quota reached", a, [&] { return AddSub(SubRequest(0, "800104", 20)); }, 31,
       std::nullopt, "UPDATE tJMYH SET MaxFXS = 3 WHERE YYZH = '8001'",
       "UPDATE tJMYH SET MaxFXS = 20 WHERE YYZH = '8001'"},
      {"sub-distributors without the right", "800101", [&] { return AddSub(SubRequest(0, "800105", 0)); },
       10},
      {"money to a sub-distributor", a, [&] { return SubMoney(idSub1, "800101", 10000); }, 0, 85030 + 10000},
      {"money back beyond its balance", a, [&] { return SubMoney(idSub1, "800101", -10000000); }, 3},
      {"money to another agent", a, [&] { return SubMoney(idB, "8002", 10000); }, 21},
      {"no amount", a, [&] { return SubMoney(idSub1, "800101", 0); }, 30},
      {"sub-distributor changed", a, [&] { return UpdateSub(SubRequest(idSub2, "800199", 10)); }, 0},
      {"sub-distributor renamed to a name in use", a,
       [&] { return UpdateSub(SubRequest(idSub2, "800101", 10)); }, 22},
      {"change of another agent", a, [&] { return UpdateSub(SubRequest(idB, "8002", 10)); }, 21},

      // Messages (8) and the carrier look-up (5).
      {"message sent", a, [&] { return Message("请尽快补充联通充值卡"); }, 0},
      {"same message again", a, [&] { return Message("请尽快补充联通充值卡"); }, 8, 10},
      {"empty message", a, [&] { return Message("   "); }, 40},
      {"carrier of a number", a, [&] { return CarrierOf("13912345678"); }, 0, 1},
      {"carrier of no number", a, [&] { return CarrierOf("12345678901"); }, 6},
  };

  // Logs in only when a row's user differs from the previous one, so consecutive rows share a
  // session. A failed login aborts the whole table.
  std::string current;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    if (current != row.user) {
      uint8_t rc = 99;
      const LoginReply login = LogIn(row.user, kPassword, &rc);
      ASSERT_EQ(rc, 0);
      ASSERT_EQ(+login.result, 0);
      current = row.user;
    }
    if (!row.setup.empty()) db_->exec(row.setup);
    if (row.prepare) row.prepare();
    // Counted after setup and prepare, so only what send writes is compared.
    const int64_t rowsBefore = ledgerRows();
    const Sent sent = row.send();
    // Teardown runs before any assertion, so a failed check cannot leave the changed settings in
    // place for later rows.
    if (!row.teardown.empty()) db_->exec(row.teardown);
    ASSERT_EQ(sent.rc, 0);
    // The server's message text is printed when the status differs.
    EXPECT_EQ(+sent.reply.status, row.status) << GetText(sent.reply.message);
    if (row.value) {
      EXPECT_EQ(+sent.reply.value, *row.value);
    }
    if (row.check) row.check(sent.reply);
    // Only refused requests are held to an unchanged count. An accepted one may add records.
    if (sent.reply.status != 0) {
      EXPECT_EQ(ledgerRows(), rowsBefore) << "a refused request wrote to the ledger";
    }
    // Checked after every row, whether accepted or refused. An empty string means every account
    // adds up.
    EXPECT_EQ(db_->unbalancedAccounts(), "");
  }
}

TEST_F(SalesTable, TopUpRecordCarriesTheColumnsOfTheRecordWindows) {
  ASSERT_EQ(LogIn("8001").result, 0);
  // The number is stored as typed, dashes included, as the AddTelNum column below shows.
  AddMoneyRequest r = TopUpRequest("8001", "139-0000-0011", 10000, 1);
  SetComposedText(r.detail1, "李四");
  // 1234 fen comes back as CusTelYE 12.34.
  r.customerBalance = 1234;
  AddMoneyReply reply{};
  ASSERT_EQ(AddMoney(r, &reply, 0, false), 0);
  ASSERT_EQ(+reply.status, 0) << GetText(reply.message);
  EXPECT_EQ(+reply.balance, db_->integer("SELECT ZHJEFen FROM tJMYH WHERE YYZH = '8001'"));

  const std::string where = " FROM tJFRecord WHERE MainID = " + std::to_string(reply.recordId);
  // 10000 fen is a face value of 100.0 yuan, and 99.5 is paid after the 0.5 % rebate. The record
  // stores both as negatives, with SXF 0.0.
  EXPECT_EQ(db_->text("SELECT AddTelNum || '|' || JFJE || '|' || MZ || '|' || DISCOUNT || '|' || "
                      "SXF || '|' || TypeName || '|' || TrjnType || '|' || YYSName || '|' || XM || "
                      "'|' || CusName || '|' || CardGSD || '|' || CardType || '|' || CusTelYE || '|' "
                      "|| CityName || '|' || LocalOrRemot || '|' || tYYS_MainID || '|' || ParMainID" +
                      where),
            "139-0000-0011|-99.5|-100.0|0.5|0.0|话费充值|0|中国移动|常州天宁营业厅|李四|江苏省常州市|"
            "全球通|12.34|常州|0|1|0");
  // ZHYE is kept in yuan; times 100 it must equal the reply's balance in fen.
  EXPECT_EQ(db_->integer("SELECT ZHYE * 100" + where), +reply.balance);
  // Still 0 here because the carrier answers only after the 100 ms delay set in SetUp.
  EXPECT_EQ(db_->integer("SELECT Type" + where), 0) << "waits for the carrier";
  EXPECT_EQ(finalState(reply.recordId), 5);

  // A number ending in the failing digit: failed and refunded in one go.
  ASSERT_EQ(AddMoney(TopUpRequest("8001", "13900000014", 3000, 1), &reply, 0, false), 0);
  ASSERT_EQ(+reply.status, 0);
  // Read before the refund has happened, so the balance must grow by exactly the amount charged.
  const int64_t before = db_->integer("SELECT ZHJEFen FROM tJMYH WHERE YYZH = '8001'");
  EXPECT_EQ(finalState(reply.recordId), -1);
  // The refund is a record of its own with TrjnType 3, pointing back to the top-up through
  // RefMainID.
  EXPECT_EQ(db_->integer("SELECT JFJEFen FROM tJFRecord WHERE TrjnType = 3 AND RefMainID = " +
                         std::to_string(reply.recordId)),
            +reply.value);
  EXPECT_EQ(db_->integer("SELECT ZHJEFen FROM tJMYH WHERE YYZH = '8001'"), before + reply.value);
  EXPECT_EQ(db_->unbalancedAccounts(), "");
}

// A sub-distributor's sale earns its agent the difference of their rebates.
TEST_F(SalesTable, SubDistributorSaleEarnsTheAgentCommission) {
  ASSERT_EQ(LogIn("800101").result, 0);
  const int64_t before = db_->integer("SELECT DiscountMoneyFen FROM tJMYH WHERE YYZH = '8001'");
  AddMoneyReply reply{};
  ASSERT_EQ(AddMoney(TopUpRequest("800101", "13900000021", 20000), &reply, 0, false), 0);
  ASSERT_EQ(+reply.status, 0);
  // 0.2 % of 20000 is 40, so the sub-distributor pays 19960.
  EXPECT_EQ(+reply.value, 20000 - 40);  // the sub-distributor keeps 0.2 %
  // The agent's 0.5 % minus the sub-distributor's 0.2 % leaves 0.3 % of 20000, which is 60.
  EXPECT_EQ(db_->integer("SELECT DiscountMoneyFen FROM tJMYH WHERE YYZH = '8001'"), before + 60);
  // ParMainID ties the sub-distributor's record to its agent.
  EXPECT_EQ(db_->integer("SELECT ParMainID FROM tJFRecord WHERE MainID = " +
                         std::to_string(reply.recordId)),
            id("8001"));

  // Reversed, the agent gives the commission back.
  ASSERT_EQ(LogIn("800101").result, 0);
  FXMoneyReply back{};
  // Reverses the whole amount charged. The 60 of commission must be taken back from the agent.
  ASSERT_EQ(FXMoney(ReversalRequest(reply.recordId, reply.value), &back, 1), 0);
  EXPECT_EQ(+back.status, 0);
  EXPECT_EQ(db_->integer("SELECT DiscountMoneyFen FROM tJMYH WHERE YYZH = '8001'"), before);
}

}  // namespace
}  // namespace marlo::test
