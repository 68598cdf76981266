// The account windows' logic without a screen: the password checks in their
// order, the requests with their digests and trimmed card fields, and the
// box for every answer of a deposit or a commission withdrawal.
#include <gtest/gtest.h>

#include <cstring>

#include "client/records/account/account_messages.h"
#include "client/records/account/password_change.h"
#include "common/password_digest.h"

namespace marlo {
namespace {

using Field = PasswordField;
using Mode = PasswordMode;

// One row of the check table. The focus field is compared only when a message is expected.
struct CheckCase {
  const char* what;
  Mode mode;
  const char* oldPw;
  const char* newPw;
  const char* again;
  int minPayLength;
  const char* message;  // nullptr: the entry may be sent
  Field focus;
};

// The rows follow the order of the checks: old password (login only), new password, confirmation,
// mismatch, old password against the stored one (login only), then the pay minimum. The minimum
// counts the new password as typed, while the comparison ignores surrounding spaces. So "12345 "
// has six characters, meets a minimum of 6 and still matches "12345".
TEST(PasswordChecks, EachCheckInItsOrder) {
  const QString loginPw = QStringLiteral("123456");
  const CheckCase cases[] = {
      {"login: old password empty", Mode::Login, "", "", "", 0, "请输入旧密码！", Field::Old},
      {"login: old password blank", Mode::Login, "  ", "abc", "abc", 0, "请输入旧密码！", Field::Old},
      {"pay: empty old password passes, new one missing", Mode::Pay, "", "", "x", 0, "请输入新密码！", Field::New},
      {"new password blank", Mode::Login, "123456", "   ", "abc", 0, "请输入新密码！", Field::New},
      {"confirmation blank", Mode::Login, "123456", "abc", " ", 0, "为保证密码的准确，请输入两此您的新密码！",
       Field::Again},
      {"new and confirmation differ", Mode::Login, "123456", "abc", "abd", 0, "对不起，两次输入的新密码不一致！",
       Field::New},
      {"differ is found before a wrong old password", Mode::Login, "999999", "abc", "abd", 0,
       "对不起，两次输入的新密码不一致！", Field::New},
      {"old password wrong", Mode::Login, "999999", "abc", "abc", 0, "对不起，您输入的旧密码不正确！", Field::Old},
      {"old password compared as typed", Mode::Login, " 123456", "abc", "abc", 0, "对不起，您输入的旧密码不正确！",
       Field::Old},
      {"login: spaces around new and confirmation are accepted", Mode::Login, "123456", " abc", "abc ", 0, nullptr,
       Field::Old},
      {"login: no minimum length", Mode::Login, "123456", "1", "1", 6, nullptr, Field::Old},
      {"pay: shorter than the minimum", Mode::Pay, "666666", "12345", "12345", 6, "请输入至少6位的支付密码！",
       Field::New},
      {"pay: the minimum counts the spaces as typed", Mode::Pay, "666666", "12345 ", "12345", 6, nullptr, Field::Old},
      {"pay: exactly the minimum", Mode::Pay, "", "123456", "123456", 6, nullptr, Field::Old},
      {"pay: no minimum set", Mode::Pay, "", "1", "1", 0, nullptr, Field::Old},
      {"pay: the old pay password is the server's to check", Mode::Pay, "anything", "654321", "654321", 6, nullptr,
       Field::Old},
  };
  for (const CheckCase& c : cases) {
    const PasswordEntry entry{QString::fromUtf8(c.oldPw), QString::fromUtf8(c.newPw), QString::fromUtf8(c.again)};
    const auto problem = CheckPasswordChange(c.mode, entry, {loginPw.toStdString(), c.minPayLength});
    if (c.message == nullptr) {
      // gtest evaluates the streamed message only on failure, so problem is dereferenced only when
      // it holds a value.
      EXPECT_FALSE(problem.has_value()) << c.what << ": " << problem->message.toStdString();
      continue;
    }
    // A fatal assert, because the next two lines dereference problem.
    ASSERT_TRUE(problem.has_value()) << c.what;
    EXPECT_EQ(problem->message, QString::fromUtf8(c.message)) << c.what;
    EXPECT_EQ(problem->focus, c.focus) << c.what;
  }
}

TEST(PasswordRequest, LoginModeSendsOnlyTheNewPasswordAsTyped) {
  const PasswordEntry entry{QStringLiteral("123456"), QStringLiteral(" abc "), QStringLiteral("abc")};
  // The user number "8001" is passed into every digest as its first argument. The null error
  // pointer means no error text is wanted.
  const auto request = BuildEditPwRequest(Mode::Login, entry, 42, "8001", nullptr);
  ASSERT_TRUE(request.has_value());
  EditPwRequest expected{};
  expected.accountId = 42;
  SetRaw(expected.newLoginDigest, PasswordDigest("8001", " abc ", DigestKey::Login));
  // The whole request is compared byte for byte against one holding only the account and the new
  // login digest. Any old or pay digest set in login mode would therefore fail, and the digest is
  // over " abc " untrimmed.
  EXPECT_EQ(std::memcmp(&*request, &expected, sizeof expected), 0);
  EXPECT_EQ(GetRaw(request->newLoginDigest).size(), 16U);
}

TEST(PasswordRequest, PayModeSendsBothPayDigestsAnEmptyOldOneToo) {
  const PasswordEntry entry{QString(), QStringLiteral("654321"), QStringLiteral("654321")};
  const auto request = BuildEditPwRequest(Mode::Pay, entry, 7, "8001", nullptr);
  ASSERT_TRUE(request.has_value());
  EditPwRequest expected{};
  expected.accountId = 7;
  // The old pay digest is sent even when the old password is empty, as the digest of "".
  SetRaw(expected.oldPayDigest, PasswordDigest("8001", "", DigestKey::Pay));
  SetRaw(expected.newPayDigest, PasswordDigest("8001", "654321", DigestKey::Pay));
  EXPECT_EQ(std::memcmp(&*request, &expected, sizeof expected), 0);
}

TEST(PasswordRequest, ATextTheServerCannotReadIsRefused) {
  // The password contains a character outside the basic plane. The request builder refuses it,
  // returns no request and writes the error text.
  const PasswordEntry entry{QString(), QStringLiteral("ab\U0001F600"), QStringLiteral("ab\U0001F600")};
  QString error;
  EXPECT_FALSE(BuildEditPwRequest(Mode::Pay, entry, 7, "8001", &error).has_value());
  EXPECT_EQ(error, QStringLiteral("密码含有无法识别的字符！"));
}

TEST(PasswordRequest, AnswerText) {
  EXPECT_EQ(PasswordChangeResultText(0), QStringLiteral("修改成功！"));
  // Answer codes 6 and 4 give the same failure text; 0 is the only success shown here.
  EXPECT_EQ(PasswordChangeResultText(6), QStringLiteral("修改失败，请检查原始密码是否正确！"));
  EXPECT_EQ(PasswordChangeResultText(4), QStringLiteral("修改失败，请检查原始密码是否正确！"));
}

TEST(CardDepositRequest, CarriesTheTrimmedCardNumberAndPinOnly) {
  // Spaces and the tab around card number and PIN are removed before they are copied into the two
  // detail fields.
  const auto request = BuildCardDepositRequest(42, QStringLiteral("  CZK0001 "), QStringLiteral("\t888888 "), nullptr);
  ASSERT_TRUE(request.has_value());
  AddMoneyRequest expected{};
  expected.accountId = 42;
  SetRaw(expected.detail1, "CZK0001");
  SetRaw(expected.detail2, "888888");
  EXPECT_EQ(std::memcmp(&*request, &expected, sizeof expected), 0);

  // A commission request carries the account id and nothing else.
  const AddMoneyRequest commission = BuildCommissionRequest(42);
  AddMoneyRequest accountOnly{};
  accountOnly.accountId = 42;
  EXPECT_EQ(std::memcmp(&commission, &accountOnly, sizeof accountOnly), 0);
}

TEST(CardDepositRequest, ACardNumberTheServerCannotReadIsRefused) {
  QString error;
  EXPECT_FALSE(BuildCardDepositRequest(42, QStringLiteral("CZK\U0001F600"), QStringLiteral("1"), &error));
  EXPECT_EQ(error, QStringLiteral("卡号含有无法识别的字符！"));
}

// Builds a server answer with the amounts in fen and the text in its first text field.
AddMoneyReply Reply(int32_t status, int32_t value, int32_t balance, const char* text) {
  AddMoneyReply reply{};
  reply.status = status;
  reply.value = value;
  reply.balance = balance;
  SetComposedText(reply.text1, text);
  return reply;
}

// rc is the library's return code; reply is what the server answered.
struct OutcomeCase {
  const char* what;
  uint8_t rc;
  AddMoneyReply reply;
  ui::BoxKind kind;
  const char* caption;
  const char* text;
};

void ExpectOutcomes(AccountMessage (*outcome)(uint8_t, const AddMoneyReply&), const std::vector<OutcomeCase>& cases) {
  for (const OutcomeCase& c : cases) {
    const AccountMessage m = outcome(c.rc, c.reply);
    EXPECT_EQ(m.kind, c.kind) << c.what;
    EXPECT_EQ(m.caption, QString::fromUtf8(c.caption)) << c.what;
    EXPECT_EQ(m.text, QString::fromUtf8(c.text)) << c.what;
  }
}

// rc 7 gets the advice to check the records, and rc 4 names the code under a failure caption. With
// rc 0, a nonzero status shows the server's trimmed text as an error. Status 0 formats fen as yuan
// with two decimals: 500 becomes 5.00, 975 becomes 9.75, 123456789 becomes 1234567.89 and -5
// becomes -0.05.
TEST(AccountOutcomes, CardDeposit) {
  using K = ui::BoxKind;
  ExpectOutcomes(CardDepositOutcome,
                 {{"sent, no answer", 7, Reply(0, 500, 975, ""), K::Info, "",
                   "命令已发送，请查看交易流水是否有缴费成功！"},
                  {"not sent", 4, Reply(0, 0, 0, ""), K::Info, "充值失败", "充值失败: 4"},
                  {"refused: the server's text, trimmed", 0, Reply(22, 0, 0, "  该卡已被使用！ "), K::Error, "",
                   "该卡已被使用！"},
                  {"done", 0, Reply(0, 500, 975, "充值成功"), K::Info, "", "充值成功，充值金额：5.00 账户余额：9.75"},
                  {"done, large and negative", 0, Reply(0, 123456789, -5, ""), K::Info, "",
                   "充值成功，充值金额：1234567.89 账户余额：-0.05"}});
}

TEST(AccountOutcomes, CommissionWithdrawal) {
  using K = ui::BoxKind;
  // Both unsent and unanswered requests give the same retry text. Success ignores the reply's
  // amounts and asks for a refresh instead.
  ExpectOutcomes(CommissionOutcome,
                 {{"sent, no answer", 7, Reply(0, 0, 0, ""), K::Info, "", "失败，请重试"},
                  {"not sent", 4, Reply(0, 0, 0, ""), K::Info, "", "失败，请重试"},
                  {"refused", 0, Reply(23, 0, 0, " 暂无可提取的佣金 "), K::Error, "", "提取佣金失败: 暂无可提取的佣金"},
                  {"done", 0, Reply(0, 45, 500045, "佣金已转入账户余额"), K::Info, "",
                   "提取佣金成功，请点刷新按钮查看最新余额！"}});
}

}  // namespace
}  // namespace marlo
