// The entry dialog's checks and the requests, without a screen.
#include <gtest/gtest.h>

#include "client/records/subdist/sub_request.h"
#include "common/password_digest.h"

namespace marlo {
namespace {

SubFields Filled() {
  SubFields f;
  f.account = QStringLiteral("800199");
  f.password = QStringLiteral("654321");
  f.xm = QStringLiteral("新报亭");
  f.discount = QStringLiteral("3.456");
  return f;
}

TEST(SubRequest, ChecksInOrderAndTheRebateRange) {
  struct Case {
    const char* account;
    const char* password;
    const char* xm;
    const char* discount;
    const char* message;  // "" accepted
  };
  const Case cases[] = {
      {" ", "", "", "", "请输入分销商账号"},
      {"a", " ", "", "", "请输入密码"},
      {"a", "p", "", "", "请输入联系人"},
      {"a", "p", "x", "  ", "请输入返点"},
      {"a", "p", "x", "100.5", "返点输入错误，需大于0小于100"},
      {"a", "p", "x", "-1", "返点输入错误，需大于0小于100"},
      {"a", "p", "x", "abc", "返点输入错误，需大于0小于100"},
      {"a", "p", "x", "100.001", "返点输入错误，需大于0小于100"},
      {"a", "p", "x", "1e1", "返点输入错误，需大于0小于100"},
      {"a", "p", "x", "100", ""},
      {"a", "p", "x", "100.000", ""},
      {"a", "p", "x", "0", ""},
  };
  for (const Case& c : cases) {
    SubFields f;
    f.account = QString::fromUtf8(c.account);
    f.password = QString::fromUtf8(c.password);
    f.xm = QString::fromUtf8(c.xm);
    f.discount = QString::fromUtf8(c.discount);
    const auto refusal = CheckSubFields(f);
    EXPECT_EQ(refusal ? refusal->message : QString(), QString::fromUtf8(c.message)) << c.discount;
  }
}

TEST(SubRequest, PasswordDigestRebateAndFieldsThatDoNotFit) {
  SubRefusal refusal;
  auto r = BuildSubRequest(42, Filled(), &refusal);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->id, 42);
  EXPECT_EQ(r->rebate, 346);
  EXPECT_EQ(GetRaw(r->password), PasswordDigest("800199", "654321", DigestKey::Login));
  EXPECT_EQ(GetText(r->xm), "新报亭");

  // The server keeps the account trimmed and the login digests what is
  // typed there: the digest is taken over the trimmed account.
  SubFields spaced = Filled();
  spaced.account = QStringLiteral(" 800199 ");
  r = BuildSubRequest(42, spaced, &refusal);
  ASSERT_TRUE(r);
  EXPECT_EQ(GetRaw(r->password), PasswordDigest("800199", "654321", DigestKey::Login));

  // The box still showing the row's digest sends it as it is; a typed
  // password is at most twelve characters, so none is ever taken for a digest.
  SubFields stored = Filled();
  stored.password = stored.storedPassword = QStringLiteral("0123456789ABCDEF");
  r = BuildSubRequest(42, stored, &refusal);
  ASSERT_TRUE(r);
  EXPECT_EQ(GetRaw(r->password), "0123456789ABCDEF");
  for (const int length : {13, 16}) {
    SubFields typed = stored;
    typed.password = QString(length, QLatin1Char('7'));
    EXPECT_EQ(CheckSubFields(typed).value_or(SubRefusal{}).message, QStringLiteral("分销商密码不能超过12位！"));
    EXPECT_FALSE(BuildSubRequest(42, typed, &refusal)) << length;
  }
  SubFields twelve = stored;
  twelve.password = QString(12, QLatin1Char('7'));
  EXPECT_FALSE(CheckSubFields(twelve));
  r = BuildSubRequest(42, twelve, &refusal);
  ASSERT_TRUE(r);
  EXPECT_EQ(GetRaw(r->password), PasswordDigest("800199", std::string(12, '7'), DigestKey::Login));

  SubFields tooLong = Filled();
  tooLong.xm = QString(11, QChar(0x4EAD));  // 22 bytes in a 21-byte field
  EXPECT_FALSE(BuildSubRequest(42, tooLong, &refusal));
  EXPECT_EQ(refusal.message, QStringLiteral("联系人过长，请缩短！"));
  EXPECT_EQ(refusal.control, QStringLiteral("edtXM"));

  const auto topUp = BuildSubTopUp(1, 2, Money::FromFen(1234), QStringLiteral("800101"), QStringLiteral("月初"));
  ASSERT_TRUE(topUp);
  EXPECT_EQ(topUp->amount, 1234);
  EXPECT_EQ(GetText(topUp->yyzh), "800101");
  // Beyond the 32-bit fen field nothing is built (42949673 yuan would wrap to 4 fen).
  EXPECT_FALSE(BuildSubTopUp(1, 2, Money::FromYuan(42949673), QStringLiteral("800101"), QString()));
  EXPECT_FALSE(BuildSubTopUp(1, 2, Money::FromYuan(-30000000), QStringLiteral("800101"), QString()));
}

// The rebate is read as the decimal typed: a binary double would round
// 2.675 % down to 267 hundredths.
TEST(SubRequest, RebateHundredthsReadExactly) {
  const std::pair<const char*, int32_t> cases[] = {
      {"3.456", 346}, {"2.675", 268}, {"1.005", 101}, {"0.005", 1}, {"0.004", 0},
      {" 100 ", 10000}, {"100.00", 10000}, {".5", 50}, {"0", 0},
  };
  for (const auto& [text, hundredths] : cases)
    EXPECT_EQ(RebateHundredths(QString::fromUtf8(text)), std::optional<int32_t>(hundredths)) << text;
  for (const char* text : {"100.004", "100.01", "-1", "abc", "1,5", "3.4x6", ""})
    EXPECT_FALSE(RebateHundredths(QString::fromUtf8(text))) << text;
}

}  // namespace
}  // namespace marlo
