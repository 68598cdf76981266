// Bulletin, messages from the network and customer look-ups, through the
// real library. Packed record fields are compared as copies (unary +): a
// reference to one may be misaligned.
#include <ctime>

#include "common/datetime.h"
#include "test_queries_fixture.h"

namespace marlo::test {
namespace {

class Info : public ServerTest {};

std::string Bulletin() {
  GetGGInfoReply reply{};
  EXPECT_EQ(GetGGInfo(&reply), 0);
  return GetText(reply.text);
}

TEST_F(Info, TheBulletinIsTheCurrentOne) {
  start();
  logIn("8001");
  // Of an ended one, a current one and one not begun yet.
  EXPECT_EQ(Bulletin(), "即日起联通充值享95折优惠，详情请咨询客服。");
  db_->exec("INSERT INTO tGGInfo(GGContent, FBSJ) VALUES('新公告', datetime('now', 'localtime', '-1 second'))");
  EXPECT_EQ(Bulletin(), "新公告");
  // With none current, the network's standing bulletin.
  db_->exec("UPDATE tGGInfo SET JSSJ = '2000-01-01 00:00:00'");
  EXPECT_EQ(Bulletin(), db_->text("SELECT ConfigValue FROM tSysConfig WHERE ConfigKey = 'Bulletin'"));
  GetGGInfoFromDBRequest request{};
  EXPECT_EQ(GetGGInfoFromDB(&request), 0);
}

// The client polls with the time stamp of the last message it has, starting
// from midnight.
class Messages : public ServerTest {
 protected:
  static double Midnight() {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    return DateTime::fromParts(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday)->days();
  }
  // The titles of every message the account gets now, polling until none is left.
  std::vector<std::string> drain() {
    std::vector<std::string> titles;
    for (int i = 0; i < 20; ++i) {
      GetMesInfoReply r{};
      r.timeStamp = last_;
      EXPECT_EQ(GetMesInfo(&r), 0);
      if (r.accountId < 0) break;
      EXPECT_GT(+r.timeStamp, last_);
      last_ = r.timeStamp;
      titles.push_back(GetText(r.title));
    }
    return titles;
  }
  double last_ = Midnight();
};

TEST_F(Messages, EachMessageOnceAndOnlyToItsAccount) {
  start();
  const std::string a = idText("8001");
  logIn("8001");
  // The demo sends one to 8001 and one to everyone in the same second.
  EXPECT_EQ(drain(), (std::vector<std::string>{"您的留言已回复", "系统通知"}));
  EXPECT_TRUE(drain().empty());

  db_->exec("INSERT INTO tMesInfo(tJMYH_MainID, MesTitle, SendTime) VALUES (" + idText("8002") +
            ", 'for 8002', datetime('now', 'localtime'))");
  const std::string later = "datetime('now', 'localtime', '+1 second')";
  for (const char* title : {"one", "two", "three"}) {
    db_->exec("INSERT INTO tMesInfo(tJMYH_MainID, MesTitle, SendTime) VALUES (" + a + ", '" +
              title + "', " + later + ")");
  }
  db_->exec("INSERT INTO tMesInfo(tJMYH_MainID, MesTitle, SendTime) VALUES (" + a +
            ", 'yesterday', datetime('now', 'localtime', '-1 day'))");
  EXPECT_EQ(drain(), (std::vector<std::string>{"one", "two", "three"}));
  EXPECT_TRUE(drain().empty());

  db_->exec("UPDATE tJMYH SET IsNeedYZM = 0 WHERE YYZH = '8002'");  // no verification code
  logIn("8002");
  last_ = Midnight();
  EXPECT_EQ(drain(), (std::vector<std::string>{"系统通知", "for 8002"}));
}

struct LookupCase {
  const char* what;
  const char* user;
  int32_t flag;  // offset 0: 5 for an account with a biller
  const char* key;
  const char* item;
  int32_t kind;  // offset 315
  int32_t status;
  const char* name;
  int32_t balance;
  const char* cardType;
};

TEST_F(Info, CustomerLookUps) {
  start();
  db_->exec("UPDATE tJMYH SET IsNeedYZM = 0 WHERE YYZH = '8002'");  // no verification code
  const LookupCase cases[] = {
      {"full", "8001", 0, "13912345678", "", 0, 0, "张建国", 5680, "全球通"},
      {"basic: the card type only", "8001", 0, "13912345678", "", 1, 0, "", 0, "全球通"},
      {"negative balance", "8001", 0, "13312345674", "", 0, 0, "陈静", -320, "天翼"},
      {"biller", "8001", 5, "0512345678", "常州电费", 0, 0, "赵丽华", 23456, ""},
      {"biller of another item", "8001", 5, "0512345678", "常州水费", 0, 21, "", 0, ""},
      {"unknown item", "8001", 5, "0512345678", "煤气费", 0, 21, "", 0, ""},
      {"unknown number", "8001", 0, "13900000000", "", 0, 21, "", 0, ""},
      {"without the right", "8002", 0, "13912345678", "", 0, 10, "", 0, ""},
      {"basic without the right", "8002", 0, "13912345678", "", 1, 0, "", 0, "全球通"},
  };
  std::string user;
  for (const LookupCase& c : cases) {
    SCOPED_TRACE(c.what);
    if (user != c.user) {
      logIn(c.user);
      user = c.user;
    }
    GetCusInfoRequest r{};
    r.itemId = c.flag;
    SetComposedText(r.target, c.key);
    SetComposedText(r.detail1, c.item);
    r.kind = c.kind;
    EXPECT_EQ(GetCusInfo(&r, 307, true, nullptr), c.status);
    EXPECT_EQ(GetText(r.target), c.key);
    EXPECT_EQ(GetText(r.detail1), c.name);
    EXPECT_EQ(+r.customerBalance, c.balance);
    EXPECT_EQ(GetText(r.detail3), c.cardType);
  }

  logIn("8001");
  GetCusInfoByNGBOSSRequest boss{};
  SetComposedText(boss.target, "15012345678");
  GetCusInfoByNGBOSSReply reply{};
  ASSERT_EQ(GetCusInfoByNGBOSS(&boss, &reply, nullptr), 0);
  GetCusInfoRequest inside{};
  std::memcpy(&inside, reply.data, sizeof inside);
  EXPECT_EQ(GetText(inside.detail1), "王志强");

  GetJFConfigInfoRequest config{};
  ASSERT_EQ(GetJFConfigInfo(&config), 0);
  EXPECT_EQ(+config.accountId, id("8001"));
  EXPECT_EQ(GetText(config.target), "8001");
  EXPECT_EQ(+config.amount, db_->integer("SELECT ZHJEFen FROM tJMYH WHERE YYZH = '8001'"));
}

// A look-up sent without waiting is answered all the same; the waiting
// look-ups after it on that connection each get their own answer.
TEST_F(Info, LookUpWithoutWaitingLeavesNothingForTheNext) {
  start();
  logIn("8001");
  const auto lookUp = [](const char* number, bool wait) {
    GetCusInfoRequest r{};
    SetComposedText(r.target, number);
    return std::pair{GetCusInfo(&r, 307, wait, nullptr), GetText(r.detail1)};
  };
  EXPECT_EQ(lookUp("13912345678", false), std::pair(-1, std::string()));
  EXPECT_EQ(lookUp("13312345674", true), std::pair(0, std::string("陈静")));
  EXPECT_EQ(lookUp("13912345678", false).first, -1);
  EXPECT_EQ(lookUp("13912345678", false).first, -1);
  EXPECT_EQ(lookUp("13900000000", true), std::pair(21, std::string()));
  EXPECT_EQ(lookUp("13912345678", true), std::pair(0, std::string("张建国")));
}

}  // namespace
}  // namespace marlo::test
