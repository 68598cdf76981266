// Amounts as the catalog pages read them: whole yuan or units with thousands
// separators, and card face values from the catalog's list.
#include <gtest/gtest.h>

#include "client/payment/sale/item_sales.h"

namespace marlo {
namespace {

TEST(ItemSales, WholeNumbersAreReadWithOrWithoutSeparators) {
  const struct {
    const char* text;
    std::optional<int32_t> hundredfold;
    const char* grouped;
  } cases[] = {
      {"1,250", 125000, "1,250"},
      {" 1250 ", 125000, "1,250"},
      {"0", 0, "0"},
      {"21474836", 2147483600, "21,474,836"},
      {"21474837", std::nullopt, "21474837"},  // would not fit the wire once in fen
      {"12.5", std::nullopt, "12.5"},
      {"-5", std::nullopt, "-5"},
      {"", std::nullopt, ""},
      {"１２", std::nullopt, "１２"},  // full-width digits are no amount
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WholeNumberTimes100(QString::fromUtf8(c.text)), c.hundredfold) << c.text;
    EXPECT_EQ(GroupedWholeNumber(QString::fromUtf8(c.text)), QString::fromUtf8(c.grouped)) << c.text;
  }
}

TEST(ItemSales, FaceValuesSplitAtCommasAndReadAsFen) {
  EXPECT_EQ(FaceValues("30,50,100"), (QStringList{"30", "50", "100"}));
  EXPECT_EQ(FaceValues(""), QStringList{});
  EXPECT_EQ(FaceValueFen("50"), 5000);
  EXPECT_EQ(FaceValueFen("0.5"), 50);
  EXPECT_EQ(FaceValueFen("五十"), std::nullopt);
  EXPECT_EQ(FaceValueFen("0"), std::nullopt);
  EXPECT_EQ(FaceValueFen("1e9"), std::nullopt);
}

}  // namespace
}  // namespace marlo
