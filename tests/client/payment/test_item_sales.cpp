// Amounts as the windows read what the clerk typed, each entry point over
// the same awkward texts: what it refuses with which text, or the fen it
// sends. Also card face values from the catalog's list.
#include <gtest/gtest.h>

#include "client/payment/sale/item_sales.h"
#include "client/payment/sale/phone_top_up.h"
#include "client/shell/main/quick_topup.h"

namespace marlo {
namespace {

// What an entry point makes of a text: the fen it would send, or its refusal.
struct Outcome {
  // Set only when the entry point accepts the text; refusal holds its message otherwise.
  std::optional<int64_t> fen;
  QString refusal;
};
Outcome Sends(int64_t fen) { return {fen, {}}; }
Outcome Says(const char* text) { return {std::nullopt, QString::fromUtf8(text)}; }

// A fixed valid phone number is passed so that only the amount text decides the outcome.
Outcome QuickTopUp(const QString& text) {
  Money amount;
  if (const auto refusal = CheckQuickTopUp(QStringLiteral("13912345678"), text, &amount)) return {std::nullopt, refusal->text};
  return Sends(amount.fen());
}
Outcome TopUpPage(const QString& text) {
  Money amount;
  if (const auto refusal = CheckPhoneTopUp(true, QStringLiteral("13912345678"), text, &amount)) return {std::nullopt, refusal->text};
  return Sends(amount.fen());
}
// Checks the text as a whole amount. The cases show "1,250" accepted as 125000 fen, while "50.5"
// is refused with the empty-amount text.
Outcome Bill(const QString& text) {
  Money amount;
  if (const auto refusal = CheckWholeAmount(text, QStringLiteral("请输入缴费金额！"), TooLargeText(), &amount))
    return {std::nullopt, *refusal};
  return Sends(amount.fen());
}
// Card face values, bid offers and goods quantities.
Outcome TwoDecimals(const QString& text) {
  // No refusal text is read here, so every refusal collapses to "refused".
  const std::optional<Money> amount = ReadSaleAmount(text, nullptr);
  if (!amount) return Says("refused");
  return Sends(amount->fen());
}

// EXPECT_EQ needs this equality, and the stream operator prints an outcome when a case fails.
bool operator==(const Outcome& a, const Outcome& b) { return a.fen == b.fen && a.refusal == b.refusal; }
std::ostream& operator<<(std::ostream& out, const Outcome& o) {
  return o.fen ? out << "sends " << *o.fen : out << "says " << o.refusal.toStdString();
}

// One row per text, holding the outcome of each of the four entry points. For example,
// "21474836.47" is 2147483647 fen, the largest value a 32-bit int holds, and is accepted; one fen
// more is out of range. "-0" and "0.00" count as no amount.
TEST(TypedAmounts, EachWindowRefusesOrSendsExactlyWhatWasTyped) {
  const char* const empty = "请输入充值金额！";
  const char* const twoDecimals = "充值金额最多只能有两位小数！";
  const char* const tooLarge = "充值金额超出范围！";
  const char* const noBill = "请输入缴费金额！";
  const struct {
    const char* text;
    Outcome quick, page, bill, twoDecimals;
  } cases[] = {
      {"0.005", Says(twoDecimals), Says(twoDecimals), Says(noBill), Says("refused")},
      {"1.005", Says(twoDecimals), Says(twoDecimals), Says(noBill), Says("refused")},
      {"10.125", Says(twoDecimals), Says(twoDecimals), Says(noBill), Says("refused")},
      {"21474836.47", Sends(2147483647), Sends(2147483647), Says(noBill), Sends(2147483647)},
      {"21474836.48", Says(tooLarge), Says(tooLarge), Says(noBill), Says("refused")},
      {"42949673", Says(tooLarge), Says(tooLarge), Says(tooLarge), Says("refused")},
      {"1,250", Says("“1,250”不是有效的金额"), Says(empty), Sends(125000), Says("refused")},
      {" 50 ", Sends(5000), Sends(5000), Sends(5000), Sends(5000)},
      {"50.5", Sends(5050), Sends(5050), Says(noBill), Sends(5050)},
      {"5e1", Says("“5e1”不是有效的金额"), Says(empty), Says(noBill), Says("refused")},
      {"-0", Says(empty), Says(empty), Says(noBill), Says("refused")},
      {"0.00", Says(empty), Says(empty), Says(noBill), Says("refused")},
      {"", Says(empty), Says(empty), Says(noBill), Says("refused")},
  };
  // Every text goes through all four entry points, and the message names the entry point and the
  // text.
  for (const auto& c : cases) {
    const QString text = QString::fromUtf8(c.text);
    EXPECT_EQ(QuickTopUp(text), c.quick) << "quick top-up, " << c.text;
    EXPECT_EQ(TopUpPage(text), c.page) << "top-up page, " << c.text;
    EXPECT_EQ(Bill(text), c.bill) << "bill, " << c.text;
    EXPECT_EQ(TwoDecimals(text), c.twoDecimals) << "face value, offer, quantity, " << c.text;
  }
}

// Only a whole number gets separators. The cases show that "12.5", "-5", "" and full-width digits
// come back unchanged, and "1,250" comes back as it is.
TEST(TypedAmounts, WholeNumbersAreShownWithSeparators) {
  const struct {
    const char* text;
    const char* grouped;
  } cases[] = {
      {"1,250", "1,250"}, {" 1250 ", "1,250"}, {"0", "0"},          {"21474836", "21,474,836"},
      {"12.5", "12.5"},   {"-5", "-5"},         {"", ""},            {"１２", "１２"},  // full-width digits are no amount
  };
  for (const auto& c : cases) EXPECT_EQ(GroupedWholeNumber(QString::fromUtf8(c.text)), QString::fromUtf8(c.grouped)) << c.text;
  // A service's units travel as hundredths in the same field.
  Money units;
  EXPECT_FALSE(CheckWholeAmount(QStringLiteral("3"), QStringLiteral("none"), QStringLiteral("big"), &units));
  EXPECT_EQ(units.fen(), 300);
}

// An empty text gives an empty list, not one empty item.
TEST(ItemSales, FaceValuesSplitAtCommas) {
  EXPECT_EQ(FaceValues("30,50,100"), (QStringList{"30", "50", "100"}));
  EXPECT_EQ(FaceValues(""), QStringList{});
}

// Each text the request carries must be writable in GBK; a refusal names the label of the field at
// fault. Once every text passes, the request carries the target trimmed and the amount of 10 yuan
// as 1000.
TEST(ItemSales, ARequestWithATextGbkCannotHoldIsNotBuilt) {
  ItemSaleFields fields;
  fields.target = {QStringLiteral(" 3201\u00A00001 "), QStringLiteral("缴费账号")};
  fields.amount = Money::FromYuan(10);
  fields.detail2 = {QStringLiteral("尽快"), QStringLiteral("顾客要求")};
  QString refusal;
  EXPECT_FALSE(BuildItemSaleRequest(fields, {}, &refusal));
  EXPECT_EQ(refusal, "缴费账号含有无法识别的字符！");
  fields.target.text = QStringLiteral(" 32010001 ");
  fields.detail2.text = QStringLiteral("\U0001F600");
  EXPECT_FALSE(BuildItemSaleRequest(fields, {}, &refusal));
  EXPECT_EQ(refusal, "顾客要求含有无法识别的字符！");
  fields.detail2.text = QStringLiteral("尽快");
  const std::optional<AddMQFRequest> built = BuildItemSaleRequest(fields, {}, &refusal);
  ASSERT_TRUE(built);
  EXPECT_EQ(GetText(built->target), "32010001");
  EXPECT_EQ(+built->amount, 1000);
}

}  // namespace
}  // namespace marlo
