// Every command that books money names whom it is for at offset 8. A request
// whose target is empty or blank is refused as a wrong number, and nothing is
// booked, sold or bid: no client can be charged for nothing.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "topupd_fixture.h"

namespace marlo::test {
namespace {

class BlankTargets : public TopupdTest {
 protected:
  void SetUp() override { start(); }

  // Everything a refused sale must leave as it was.
  std::string books() {
    return db_->text(
        "SELECT (SELECT count(*) FROM tJFRecord) || '|' || (SELECT count(*) FROM tCZRecord) || '|' || "
        "(SELECT count(*) FROM tJPRecord) || '|' || (SELECT sum(ZHJEFen) FROM tJMYH) || '|' || "
        "(SELECT count(*) FROM tCardStock WHERE State <> 0) || '|' || (SELECT sum(NumX100) FROM tGood) || '|' || "
        "(SELECT count(*) FROM tPhoneNum WHERE State <> 0) || '|' || (SELECT count(*) FROM tKDZJ)");
  }
};

TEST_F(BlankTargets, EverySaleCommandRefusesThemAndBooksNothing) {
  const std::string a = "8001";
  const int32_t idA = id(a);
  using Send = std::function<int(const std::string& target, AddMoneyReply*)>;
  struct Command {
    const char* name;
    Send send;
  };
  const std::vector<Command> commands = {
      {"top-up (0)", [&](const std::string& t, AddMoneyReply* r) {
         return AddMoney(TopUpRequest(a, t, 5000), r, 0, false);
       }},
      {"bill item (6)", [&](const std::string& t, AddMoneyReply* r) { return AddMQF(ItemRequest(a, t, 100, 1), r, 6); }},
      {"QQ service (11)", [&](const std::string& t, AddMoneyReply* r) {
         return AddMQF(ItemRequest(a, t, 100, 11), r, 11);
       }},
      {"recharge card (9)", [&](const std::string& t, AddMoneyReply* r) {
         AddMoneyRequest q = CardRequest(a, 1, 3000, 2);
         SetRaw(q.target, t);
         return AddPhoneMoneyCard(q, r);
       }},
      {"number card (7)", [&](const std::string& t, AddMoneyReply* r) {
         return AddPhoneNum(NumberCardRequest(t, 1, 10000), r);
       }},
      {"business (18)", [&](const std::string& t, AddMoneyReply* r) {
         return AddMQF(BusinessRequest(1, 1, t), r, 18);
       }},
      {"bid (19)", [&](const std::string& t, AddMoneyReply* r) { return AddMQF(BidRequest(t, 2, 90000), r, 19); }},
      {"goods (20)", [&](const std::string& t, AddMoneyReply* r) {
         AddMoneyRequest q = GoodsRequest(3, idA, 100);
         SetRaw(q.target, t);
         return AddMQF(q, r, 20);
       }},
  };
  ASSERT_EQ(LogIn(a).result, 0);
  const std::string before = books();
  for (const Command& command : commands) {
    for (const std::string target : {"", "   ", " \t "}) {
      SCOPED_TRACE(std::string(command.name) + " with target '" + target + "'");
      AddMoneyReply reply{};
      ASSERT_EQ(command.send(target, &reply), 0);
      EXPECT_EQ(+reply.status, 21);
      EXPECT_EQ(GetText(reply.message), "该号码不存在！");
      EXPECT_EQ(books(), before);
    }
  }
  // The same requests with their targets go through: the refusal was the target's alone.
  for (const auto& [command, target] : std::vector<std::pair<size_t, std::string>>{
           {0, "13900000001"}, {1, "0512340001"}, {2, "10001"}, {3, "充值卡"}, {4, "13961234567"},
           {5, "13912345678"}, {6, "13961238888"}, {7, "商品"}}) {
    SCOPED_TRACE(commands[command].name);
    AddMoneyReply reply{};
    ASSERT_EQ(commands[command].send(target, &reply), 0);
    EXPECT_EQ(+reply.status, 0) << GetText(reply.message);
  }
  EXPECT_NE(books(), before);
  EXPECT_EQ(db_->unbalancedAccounts(), "");
}

}  // namespace
}  // namespace marlo::test
