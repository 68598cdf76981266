// The quick top-up's checks, request and result messages, and the day's
// figures, without a window.
#include <gtest/gtest.h>

#include "client/core/state/client_state.h"
#include "client/shell/main/quick_topup.h"
#include "client/shell/main/sale_totals.h"

namespace marlo {
namespace {

// Each case is one pair of typed texts and the refusal expected, so a case shows which check wins
// when several would fail; a blank number is refused on the number field even though "abc" is no
// amount either.
TEST(QuickTopUpChecks, InTheOrderTheOperatorMeetsThem) {
  struct Case {
    const char* number;
    const char* amount;
    const char* text;  // nullptr: passes
    TopUpField focus;
    // Whether the refusal asks for the amount field to be emptied; only a blank, zero or negative
    // amount sets it here.
    bool cleared;
    // The refusal's error flag; in this table only an amount that is not a number ("5元") sets it.
    bool error;
  } cases[] = {
      {"  ", "abc", "请输入充值电话号码！", TopUpField::Number, false, false},
      {"123", " ", "请输入充值金额！", TopUpField::Amount, true, false},
      {"123", "0", "请输入充值金额！", TopUpField::Amount, true, false},
      {"123", "-5", "请输入充值金额！", TopUpField::Amount, true, false},
      {"123", "5元", "“5元”不是有效的金额", TopUpField::Amount, false, true},
      {"123456", "50", "您输入的电话号码长度为：6 ，请输入大于7位长度的电话号码！", TopUpField::Number, false, false},
      {" 12345 ", "50", "您输入的电话号码长度为：5 ，请输入大于7位长度的电话号码！", TopUpField::Number, false, false},
      {"1391234a567", "50", "手机号码只能包含数字，请输入正确的手机号码！", TopUpField::Number, false, false},
      {"13912345678", "99999999", "充值金额超出范围！", TopUpField::Amount, false, false},
      {"13912345678", "1.005", "充值金额最多只能有两位小数！", TopUpField::Amount, false, false},
      {"1234567", "50", nullptr, TopUpField::Number, false, false},  // seven digits pass although the text asks for more
      {" 13912345678 ", " 50.5 ", nullptr, TopUpField::Number, false, false},
  };
  for (const Case& c : cases) {
    // Seeded with -1 fen so the end of the loop can show that a refused check never writes the out
    // amount.
    Money amount = Money::FromFen(-1);
    const auto refusal = CheckQuickTopUp(QString::fromUtf8(c.number), QString::fromUtf8(c.amount), &amount);
    if (c.text == nullptr) {
      // The streamed text is built only when the expectation fails, which is exactly when a
      // refusal exists, so dereferencing it there has a value to read.
      EXPECT_FALSE(refusal) << c.number << " " << c.amount << ": " << refusal->text.toStdString();
      continue;
    }
    // Stops the test at the first input that wrongly passes, before the refusal's fields are read.
    ASSERT_TRUE(refusal) << c.number << " " << c.amount;
    EXPECT_EQ(refusal->text, QString::fromUtf8(c.text));
    EXPECT_EQ(refusal->focus, c.focus) << c.text;
    EXPECT_EQ(refusal->clearField, c.cleared) << c.text;
    EXPECT_EQ(refusal->error, c.error) << c.text;
    EXPECT_EQ(amount, Money::FromFen(-1));
  }
}

// Building the request also advances the state's sale sequence: 41 in state becomes 42 in both the
// state and the request.
TEST(QuickTopUpRequest, FieldsAtTheirOffsets) {
  ClientState state;
  state.AccountID = 17;
  state.SaleSeq = 41;
  QuickTopUpFields f;
  f.number = "13912345678";
  f.amount = Money::FromYuan(50);
  f.location = "江苏,常州";
  f.cardType = "全球通";
  f.button = TopUpButton::OutOfProvince;
  f.payDigest = "0123456789abcdef";
  const std::optional<AddMoneyRequest> built = BuildQuickTopUpRequest(state, f);
  ASSERT_TRUE(built);
  const AddMoneyRequest& r = *built;
  EXPECT_EQ(state.SaleSeq, 42);
  // Packed fields compared as copies: a reference to them may be misaligned.
  EXPECT_EQ(+r.saleSeq, 42);
  EXPECT_EQ(+r.itemId, 0);
  EXPECT_EQ(+r.accountId, 17);
  EXPECT_EQ(GetText(r.target), "13912345678");
  // Fifty yuan travels as 5000 fen.
  EXPECT_EQ(+r.amount, 5000);
  EXPECT_EQ(+r.attempt, 0);
  // The first detail stays empty; the location and the card type fill the second and third.
  EXPECT_EQ(GetText(r.detail1), "");
  EXPECT_EQ(GetText(r.detail2), "江苏,常州");
  EXPECT_EQ(GetText(r.detail3), "全球通");
  // The kind and subKind pair shown here is what this build gives for the OutOfProvince button.
  EXPECT_EQ(+r.kind, 1);
  EXPECT_EQ(+r.subKind, 5);
  EXPECT_EQ(GetRaw(r.payDigest), "0123456789abcdef");
}

// The return code is looked at before the reply: 7 gives the "command sent" prompt under a system
// caption, any other non-zero code a failure with the code appended ("充值失败: 4"), and only code 0
// reads the status. Status 2 reads differently for the main button than for the two province
// buttons, status 8 puts reply.value into its text (5 minutes), and an unknown status 11 is
// appended to a general failure.
TEST(QuickTopUpResult, MessageOfEveryOutcome) {
  struct Case {
    int rc;
    int32_t status;
    int32_t value;
    TopUpButton button;
    const char* text;  // nullptr: the sale went through
    const char* caption;
  } cases[] = {
      {0, 0, 5000, TopUpButton::Main, nullptr, nullptr},
      {7, 0, 0, TopUpButton::Main, "命令已发送，请查看交易流水是否有缴费成功！", "系统提示"},
      {4, 0, 0, TopUpButton::Main, "充值失败: 4", "充值失败"},
      {0, 2, 0, TopUpButton::Main, "系统维护，请留意公告！", "充值失败"},
      {0, 2, 0, TopUpButton::InProvince, "运营商充值账户余额不足！", "充值失败"},
      {0, 2, 0, TopUpButton::OutOfProvince, "运营商充值账户余额不足！", "充值失败"},
      {0, 3, 0, TopUpButton::Main, "账户余额不足！", "充值失败"},
      {0, 6, 0, TopUpButton::Main, "暂不支持该运营商的缴费！", "充值失败"},
      {0, 7, 0, TopUpButton::Main, "连接该运营商设备失败！", "充值失败"},
      {0, 8, 5, TopUpButton::Main, "同一号码在 5 分钟内不能重复充值！", "充值失败"},
      {0, 10, 0, TopUpButton::Main, "该帐号不能在此计算机缴费，请与服务商联系！", "充值失败"},
      {0, 30, 0, TopUpButton::Main, "缴费金额不符！", "充值失败"},
      {0, 11, 0, TopUpButton::Main, "充值失败！11", "充值失败"},
  };
  for (const Case& c : cases) {
    // Value-initialized, so every reply field the case does not set reads as zero.
    AddMoneyReply reply{};
    reply.status = c.status;
    reply.value = c.value;
    const auto m = QuickTopUpMessage(c.rc, reply, c.button);
    if (c.text == nullptr) {
      EXPECT_FALSE(m);
      continue;
    }
    ASSERT_TRUE(m) << c.text;
    EXPECT_EQ(m->text, QString::fromUtf8(c.text));
    EXPECT_EQ(m->caption, QString::fromUtf8(c.caption));
  }
}

// A day's summary (false) replaces the shown totals; a single sale (true) adds its count and
// amount to them while its balance replaces the old one. Traced: count 3 + 1 = 4, amount 15050 +
// 5000 = 20050 fen shown as "200.50", balance 118456 shown as "1184.56", not summed.
TEST(SaleTotals, ASummaryReplacesASaleAdds) {
  ClientState state;
  SaleSummary day{};
  day.count = 3;
  day.amount = 15050;
  day.balance = 123456;
  SaleTotalsTexts t = ApplySaleSummary(state, day, false);
  EXPECT_EQ(t.count, "3");
  EXPECT_EQ(t.amount, "150.50");
  EXPECT_EQ(t.balance, "1234.56");
  EXPECT_EQ(t.rest, "账户余额：1234.56");
  SaleSummary sale{};
  sale.count = 1;
  sale.amount = 5000;
  sale.balance = 118456;
  t = ApplySaleSummary(state, sale, true);
  EXPECT_EQ(state.SaleCount, 4);
  EXPECT_EQ(t.amount, "200.50");
  EXPECT_EQ(t.balance, "1184.56");
  // Fen become yuan with two decimals and the sign kept below one yuan: -5 fen reads "-0.05".
  EXPECT_EQ(FenText(-5), "-0.05");
  EXPECT_EQ(FenText(0), "0.00");
}

}  // namespace
}  // namespace marlo
