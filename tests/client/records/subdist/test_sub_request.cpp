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
      {"a", "p", "x", "100", ""},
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

  // A text over fifteen characters is the stored digest: sent as it is.
  SubFields stored = Filled();
  stored.password = QStringLiteral("0123456789ABCDEF");
  r = BuildSubRequest(42, stored, &refusal);
  ASSERT_TRUE(r);
  EXPECT_EQ(GetRaw(r->password), "0123456789ABCDEF");

  SubFields tooLong = Filled();
  tooLong.xm = QString(11, QChar(0x4EAD));  // 22 bytes in a 21-byte field
  EXPECT_FALSE(BuildSubRequest(42, tooLong, &refusal));
  EXPECT_EQ(refusal.message, QStringLiteral("联系人过长，请缩短！"));
  EXPECT_EQ(refusal.control, QStringLiteral("edtXM"));

  EXPECT_EQ(RebateHundredths(100), 10000);
  EXPECT_EQ(RebateHundredths(0.005), 1);

  const auto topUp = BuildSubTopUp(1, 2, 12.34, QStringLiteral("800101"), QStringLiteral("月初"));
  ASSERT_TRUE(topUp);
  EXPECT_EQ(topUp->amount, 1234);
  EXPECT_EQ(GetText(topUp->yyzh), "800101");
}

}  // namespace
}  // namespace marlo
