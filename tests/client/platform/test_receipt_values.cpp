/*
 * Tests QuickTopUpReceiptValue, which answers one receipt variable from the amount and number
 * typed in the quick top-up window, the settings held in ClientState and a fixed current time.
 */
#include <gtest/gtest.h>

#include "client/core/state/client_state.h"
#include "client/platform/receipt/receipt_values.h"

namespace marlo::receipt {
namespace {

class QuickTopUpValues : public ::testing::Test {
 protected:
  void SetUp() override {
    settings.PayItemName = "预存话费";
    settings.Adress = "通江路营业厅";
    settings.BillMemo = "请妥善保管";
  }
  QVariant value(const char* name, const char* amount, const char* number = "13800138000") const {
    return QuickTopUpReceiptValue(QLatin1String(name), QString::fromUtf8(amount), QString::fromUtf8(number), settings,
                                  now);
  }
  ClientState settings;
  QDateTime now{QDate(2024, 2, 9), QTime(18, 30, 5)};
};

TEST_F(QuickTopUpValues, AmountFieldsFollowTheAmountBox) {
  // The amount is trimmed before parsing, and DXMoney spells the same amount in Chinese capital
  // numerals, including the jiao digit for 1050.5.
  EXPECT_EQ(value("PayMoney", " 50 "), QVariant(50.0));
  EXPECT_EQ(value("DXMoney", "50"), QVariant(QStringLiteral("伍拾元整")));
  EXPECT_EQ(value("PayItem", "50"), QVariant(QStringLiteral("预存话费")));
  EXPECT_EQ(value("PayMoney", "1050.5"), QVariant(1050.5));
  EXPECT_EQ(value("DXMoney", "1050.5"), QVariant(QStringLiteral("壹仟零伍拾元伍角整")));
  // No amount above 0: the three are Null.
  for (const char* amount : {"", "   ", "0", "-5", "abc", "0.00", "1.005"}) {
    for (const char* name : {"PayMoney", "DXMoney", "PayItem"}) {
      const QVariant v = value(name, amount);
      EXPECT_TRUE(v.isNull()) << name << " with amount '" << amount << "'";
    }
  }
}

TEST_F(QuickTopUpValues, OtherVariablesWhateverTheAmount) {
  for (const char* amount : {"", "30"}) {
    EXPECT_EQ(value("JFDate", amount), QVariant(QStringLiteral("2024-02-09 18:30:05")));
    EXPECT_EQ(value("Adress", amount), QVariant(QStringLiteral("通江路营业厅")));
    EXPECT_EQ(value("BillMemo", amount), QVariant(QStringLiteral("请妥善保管")));
    // Unlike the amount, the number is passed on untrimmed.
    EXPECT_EQ(value("TelNo", amount, " 0519 8888 "), QVariant(QStringLiteral(" 0519 8888 ")));  // as typed
    EXPECT_EQ(value("TelName", amount), QVariant(QString()));
    // TelName is a valid empty string and RestMoney is zero; of these names only Unknown gives an
    // invalid QVariant.
    EXPECT_EQ(value("RestMoney", amount), QVariant(0.0));
    EXPECT_FALSE(value("Unknown", amount).isValid());
  }
}

}  // namespace
}  // namespace marlo::receipt
