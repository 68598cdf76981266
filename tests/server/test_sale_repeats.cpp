// Sales whose outcome the client never learned: the look-up of a sale by its
// SaleSeq and attempt (FindSale), the test fault point that carries out a sale
// and then drops its reply, and the server answering a repeated sale request
// with the original outcome instead of booking it again.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <regex>
#include <thread>

#include "topupd_fixture.h"

namespace marlo::test {
namespace {

using namespace std::chrono_literals;

// The agent account that makes every sale. balance() reads this account by default.
const std::string kAgent = "8001";

// Copies the whole object representation, padding included. Equal results therefore mean two
// replies match byte for byte.
template <typename Record>
std::string BytesOf(const Record& r) {
  return std::string(reinterpret_cast<const char*>(&r), sizeof r);
}

// The reply is filled with 0xAB before FindSale runs, so any field FindSale leaves unset shows
// that pattern instead of zero. rc, when given, receives FindSale's own return.
AddMoneyReply Look(int32_t saleSeq, uint8_t attempt, int* rc = nullptr) {
  AddMoneyReply reply{};
  std::memset(&reply, 0xAB, sizeof reply);
  const int result = FindSale(saleSeq, attempt, &reply);
  if (rc != nullptr) *rc = result;
  return reply;
}

class SaleRepeats : public TopupdTest {
 protected:
  // Reads the account's stored balance, ZHJEFen. A sale booked twice would show as a second
  // deduction here.
  int64_t balance(const std::string& user = kAgent) {
    return db_->integer("SELECT ZHJEFen FROM tJMYH WHERE YYZH = '" + user + "'");
  }
  // Counts type-0 records carrying the given SaleSeq: 1 for a sale booked once, 2 if a repeat
  // booked again.
  int64_t recordsOf(int32_t saleSeq) {
    return db_->integer("SELECT count(*) FROM tJFRecord WHERE TrjnType = 0 AND SaleSeq = " +
                        std::to_string(saleSeq));
  }
  // Reads the record's Type. The polling loop below waits for it to reach 5 or -1.
  int64_t stateOf(int32_t recordId) {
    return db_->integer("SELECT Type FROM tJFRecord WHERE MainID = " + std::to_string(recordId));
  }
};

TEST_F(SaleRepeats, FindSaleAnswersTheAccountsOwnBookedSaleOnly) {
  // With a 1500 ms carrier delay, the replies and the first Look come before any verdict, so text2
  // is still "0".
  start({"--carrier-delay-ms", "1500"});
  ASSERT_EQ(LogIn(kAgent).result, 0);
  AddMoneyRequest done = TopUpRequest(kAgent, "13900000011", 5000, 1);
  AddMoneyRequest failing = TopUpRequest(kAgent, "13900000014", 3000, 1);
  AddMoneyReply doneReply{}, failingReply{};
  ASSERT_EQ(AddMoney(done, &doneReply, 0, false), 0);
  ASSERT_EQ(AddMoney(failing, &failingReply, 0, false), 0);
  ASSERT_EQ(+doneReply.status, 0);
  ASSERT_EQ(+failingReply.status, 0);

  int rc = -1;
  AddMoneyReply found = Look(done.saleSeq, 1, &rc);
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(+found.status, 0);
  EXPECT_EQ(+found.recordId, +doneReply.recordId);
  // 4975 for a 5000 request is the same amount the balance checks in the other tests subtract per
  // sale.
  EXPECT_EQ(+found.value, 4975);
  EXPECT_EQ(+found.balance, +doneReply.balance);
  EXPECT_EQ(GetText(found.text1), "话费充值");
  EXPECT_EQ(GetRaw(found.text2), "0");
  EXPECT_EQ(GetRaw(found.message), "");

  // The carrier's verdict shows in the state text: done (5), or failed (and refunded).
  for (int i = 0; i < 300 && (stateOf(doneReply.recordId) != 5 || stateOf(failingReply.recordId) != -1); ++i) {
    std::this_thread::sleep_for(20ms);
  }
  EXPECT_EQ(GetRaw(Look(done.saleSeq, 1).text2), "5");
  const AddMoneyReply failed = Look(failing.saleSeq, 1);
  EXPECT_EQ(+failed.recordId, +failingReply.recordId) << "the sale, not its refund";
  EXPECT_EQ(GetRaw(failed.text2), "-1");

  // A refused sale was never booked.
  AddMoneyRequest refused = TopUpRequest(kAgent, "13900000012", 5000, 1);
  // A pay digest of "000000" gets the sale refused with status 11, while AddMoney itself still
  // returns 0.
  SetRaw(refused.payDigest, PayDigestOf(kAgent, "000000"));
  AddMoneyReply refusedReply{};
  ASSERT_EQ(AddMoney(refused, &refusedReply, 0, false), 0);
  ASSERT_EQ(+refusedReply.status, 11);

  struct Missing {
    const char* why;
    int32_t saleSeq;
    uint8_t attempt;
  };
  // Each miss returns rc 0 with status 1 and recordId 0. The "other attempt" case shows that the
  // attempt is part of what FindSale matches.
  for (const Missing& m : {Missing{"other attempt", done.saleSeq, 0},
                           Missing{"unknown SaleSeq", done.saleSeq + 1000, 1},
                           Missing{"SaleSeq 0", 0, 0},
                           Missing{"refused sale", refused.saleSeq, 1}}) {
    const AddMoneyReply r = Look(m.saleSeq, m.attempt, &rc);
    EXPECT_EQ(rc, 0) << m.why;
    EXPECT_EQ(+r.status, 1) << m.why;
    EXPECT_EQ(+r.recordId, 0) << m.why;
  }

  // Another account does not see the sale.
  ASSERT_TRUE(Connect(*server_));
  ASSERT_EQ(LogIn("800101").result, 0);
  EXPECT_EQ(+Look(done.saleSeq, 1).status, 1);
}

TEST_F(SaleRepeats, DroppedRepliesLeaveTheOutcomeOnTheServer) {
  // The first sale is booked and its reply dropped; the second is refused and
  // its reply dropped; the third is answered.
  start({"--test-drop-sale-reply", "1", "--test-drop-sale-reply", "2"});
  ASSERT_EQ(LogIn(kAgent).result, 0);
  const int64_t before = balance();

  const AddMoneyRequest booked = TopUpRequest(kAgent, "13900000021", 5000, 1);
  AddMoneyReply reply{};
  // AddMoney returns 7 when the reply is dropped, yet the sale is booked: one record and one
  // deduction of 4975.
  EXPECT_EQ(AddMoney(booked, &reply, 0, false), 7);
  EXPECT_EQ(recordsOf(booked.saleSeq), 1);
  EXPECT_EQ(balance(), before - 4975);
  const AddMoneyReply found = Look(booked.saleSeq, 1);
  EXPECT_EQ(+found.status, 0);
  EXPECT_EQ(+found.recordId,
            db_->integer("SELECT MainID FROM tJFRecord WHERE SaleSeq = " +
                         std::to_string(booked.saleSeq)));

  AddMoneyRequest refused = TopUpRequest(kAgent, "13900000022", 5000, 1);
  SetRaw(refused.payDigest, PayDigestOf(kAgent, "000000"));
  // A refused sale whose reply is dropped also returns 7, but it books nothing and Look finds
  // nothing.
  EXPECT_EQ(AddMoney(refused, &reply, 0, false), 7);
  EXPECT_EQ(recordsOf(refused.saleSeq), 0);
  EXPECT_EQ(+Look(refused.saleSeq, 1).status, 1);

  const AddMoneyRequest answered = TopUpRequest(kAgent, "13900000023", 5000, 1);
  EXPECT_EQ(AddMoney(answered, &reply, 0, false), 0);
  EXPECT_EQ(+reply.status, 0);
  // Two deductions, for the booked and the answered sale. The refused sale took nothing.
  EXPECT_EQ(balance(), before - 2 * 4975);
  EXPECT_TRUE(server_->waitForLog(std::regex("reply of sale 2 \\(result 11\\) dropped")));
}

// Each sale command that carries a SaleSeq, sent twice as it stands: the
// second is answered as the first was and books nothing.
TEST_F(SaleRepeats, ARepeatedSaleIsAnsweredAsBookedAndBooksOnce) {
  // A 60 s carrier delay keeps each sale's verdict from arriving while its first send and repeat
  // are compared.
  start({"--carrier-delay-ms", "60000"});
  ASSERT_EQ(LogIn(kAgent).result, 0);
  const int32_t idA = id(kAgent);
  // Stock and order counts show that the card and business sales took a card and placed an order
  // only once.
  const auto cardsSold = [&] { return db_->integer("SELECT count(*) FROM tCardStock WHERE State = 1"); };
  const auto businessOrders = [&] { return db_->integer("SELECT count(*) FROM tKDZJ WHERE YWKind = 1"); };
  const int64_t cardsBefore = cardsSold(), ordersBefore = businessOrders();
  struct Kind {
    const char* name;
    int32_t saleSeq;
    uint8_t attempt;
    std::function<int(AddMoneyReply*)> send;
  };
  // Gives a fresh SaleSeq to requests built without one; GoodsRequest, for instance, leaves it 0.
  auto numbered = [](AddMoneyRequest r) {
    r.saleSeq = NextSaleSeq();
    return r;
  };
  const AddMoneyRequest topUp = TopUpRequest(kAgent, "13900000031", 5000, 1);
  const AddMoneyRequest bill = ItemRequest(kAgent, "0512340001", 23456, 1);
  const AddMoneyRequest qq = ItemRequest(kAgent, "10001", 300, 11);
  const AddMoneyRequest card = CardRequest(kAgent, 1, 3000, 2);
  AddPhoneNumRequest number = NumberCardRequest("13961234567", 1, 10000);
  number.base.saleSeq = NextSaleSeq();
  const AddMoneyRequest business = numbered(BusinessRequest(1, 1, "13912345678"));
  const AddMoneyRequest goods = numbered(GoodsRequest(3, idA, 150));
  // Each kind pairs its SaleSeq with the attempt Look uses for it and with the call that sends it.
  const std::vector<Kind> kinds = {
      {"top-up", topUp.saleSeq, 1, [&](AddMoneyReply* r) { return AddMoney(topUp, r, 0, false); }},
      {"bill item", bill.saleSeq, 0, [&](AddMoneyReply* r) { return AddMQF(bill, r, 6); }},
      {"QQ", qq.saleSeq, 0, [&](AddMoneyReply* r) { return AddMQF(qq, r, 11); }},
      {"card", card.saleSeq, 0, [&](AddMoneyReply* r) { return AddPhoneMoneyCard(card, r); }},
      {"number card", number.base.saleSeq, 0, [&](AddMoneyReply* r) { return AddPhoneNum(number, r); }},
      {"business", business.saleSeq, 0, [&](AddMoneyReply* r) { return AddMQF(business, r, 18); }},
      {"goods", goods.saleSeq, 0, [&](AddMoneyReply* r) { return AddMQF(goods, r, 20); }},
  };
  for (const Kind& k : kinds) {
    SCOPED_TRACE(k.name);
    AddMoneyReply first{}, again{};
    ASSERT_EQ(k.send(&first), 0);
    ASSERT_EQ(+first.status, 0) << GetText(first.message);
    const int64_t after = balance();
    // The repeat must leave the balance unchanged and the record count at 1, and must return the
    // first reply byte for byte.
    ASSERT_EQ(k.send(&again), 0);
    EXPECT_EQ(BytesOf(again), BytesOf(first)) << "the original reply, card and all";
    EXPECT_EQ(balance(), after);
    EXPECT_EQ(recordsOf(k.saleSeq), 1);
    EXPECT_EQ(+Look(k.saleSeq, k.attempt).recordId, +first.recordId);
  }
  EXPECT_EQ(cardsSold(), cardsBefore + 1);
  EXPECT_EQ(businessOrders(), ordersBefore + 1);
  // The balance must equal the account's sale amounts plus its credit amounts, so no repeat booked
  // a row that escaped the per-kind checks.
  EXPECT_EQ(balance(), db_->integer("SELECT sum(JFJEFen) FROM tJFRecord WHERE tJMYH_MainID = " +
                                    std::to_string(idA)) +
                           db_->integer("SELECT sum(CZJEFen) FROM tCZRecord WHERE tJMYH_MainID = " +
                                        std::to_string(idA)));
}

TEST_F(SaleRepeats, RaisedAttemptsUnnumberedAndRefusedSalesAreJudgedAfresh) {
  start({"--carrier-delay-ms", "60000"});
  ASSERT_EQ(LogIn(kAgent).result, 0);
  const int64_t before = balance();
  AddMoneyReply reply{};

  // The duplicate-order guard's resubmission: same SaleSeq, attempt beyond the count.
  AddMoneyRequest guarded = TopUpRequest(kAgent, "13900000041", 5000, 1);
  ASSERT_EQ(AddMoney(guarded, &reply, 0, false), 0);
  ASSERT_EQ(+reply.status, 0);
  const int32_t firstId = reply.recordId;
  // The same SaleSeq with attempt 2 is a new sale: a new record, a second deduction and two
  // records under one SaleSeq.
  guarded.attempt = 2;
  ASSERT_EQ(AddMoney(guarded, &reply, 0, false), 0);
  EXPECT_EQ(+reply.status, 0);
  EXPECT_NE(+reply.recordId, firstId);
  EXPECT_EQ(recordsOf(guarded.saleSeq), 2);
  EXPECT_EQ(balance(), before - 2 * 4975);

  // SaleSeq 0 numbers nothing: the same goods request twice buys twice.
  AddMoneyRequest goods = GoodsRequest(3, id(kAgent), 100);
  // SaleSeq 0 is asserted first, since the two identical requests below book twice only because
  // they carry no number.
  ASSERT_EQ(goods.saleSeq, 0);
  AddMoneyReply one{}, two{};
  ASSERT_EQ(AddMQF(goods, &one, 20), 0);
  ASSERT_EQ(AddMQF(goods, &two, 20), 0);
  EXPECT_EQ(+one.status, 0);
  EXPECT_EQ(+two.status, 0);
  EXPECT_NE(+one.recordId, +two.recordId);

  // A refused sale is not remembered: once its cause is gone, the same request books.
  const AddMoneyRequest late = TopUpRequest(kAgent, "18600000041", 5000, 1);
  // Taking tYYS row 2 offline gets this number's sale status 7. Putting it back online lets the
  // very same request book, so refusals are not remembered.
  db_->exec("UPDATE tYYS SET IsOnline = 0 WHERE MainID = 2");
  ASSERT_EQ(AddMoney(late, &reply, 0, false), 0);
  EXPECT_EQ(+reply.status, 7);
  db_->exec("UPDATE tYYS SET IsOnline = 1 WHERE MainID = 2");
  ASSERT_EQ(AddMoney(late, &reply, 0, false), 0);
  EXPECT_EQ(+reply.status, 0);
  EXPECT_EQ(recordsOf(late.saleSeq), 1);

  // Another terminal of the account may draw the same SaleSeq for another sale: booked too.
  AddMoneyRequest other = TopUpRequest(kAgent, "13900000042", 5000, 1);
  // The same SaleSeq with a different detail1 still books. The repeat match therefore compares
  // more than SaleSeq and attempt.
  other.saleSeq = late.saleSeq;
  SetRaw(other.detail1, "another counter");
  ASSERT_EQ(AddMoney(other, &reply, 0, false), 0);
  EXPECT_EQ(+reply.status, 0);
  EXPECT_EQ(recordsOf(late.saleSeq), 2);
}

// Two copies of one request on two connections at the same moment book once.
TEST_F(SaleRepeats, ConcurrentRepeatsBookOnce) {
  start({"--carrier-delay-ms", "60000", "--same-number-minutes", "0"});
  ASSERT_EQ(LogIn(kAgent).result, 0);
  const int64_t before = balance();
  constexpr int kRounds = 12;
  for (int round = 0; round < kRounds; ++round) {
    const AddMoneyRequest r =
        TopUpRequest(kAgent, "1390000" + std::to_string(1000 + round), 5000, 1);
    // Each thread increments the counter and then spins until both have, so the two sends start as
    // close together as possible.
    std::atomic<int> ready{0};
    AddMoneyReply replies[2]{};
    int rcs[2] = {-1, -1};
    auto send = [&](int i) {
      ++ready;
      while (ready.load() < 2) std::this_thread::yield();
      rcs[i] = AddMoney(r, &replies[i], 0, true);  // each on a connection of its own
    };
    std::thread a(send, 0), b(send, 1);
    a.join();
    b.join();
    ASSERT_EQ(rcs[0], 0);
    ASSERT_EQ(rcs[1], 0);
    EXPECT_EQ(+replies[0].status, 0);
    // Both connections must get the same bytes: one request books, and the other is answered as
    // its repeat.
    EXPECT_EQ(BytesOf(replies[0]), BytesOf(replies[1]));
    EXPECT_EQ(recordsOf(r.saleSeq), 1);
  }
  // 12 rounds of 4975 each, 59700 in all, showing no round booked twice.
  EXPECT_EQ(balance(), before - kRounds * 4975);
  EXPECT_TRUE(server_->waitForLog(std::regex("repeat of sale")));
}

}  // namespace
}  // namespace marlo::test
