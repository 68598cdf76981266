// Text fields and partial copies of wire records.
#include <gtest/gtest.h>

#include "common/records.h"

namespace marlo {
namespace {

TEST(Records, TextFieldsAreGbkCutAtCharacterBoundaries) {
  AddMoneyRequest r{};
  ASSERT_TRUE(SetText(r.detail1, "江苏省,常州市"));
  EXPECT_EQ(GetText(r.detail1), "江苏省,常州市");
  EXPECT_EQ(GetRaw(r.detail1).size(), 13u);  // 6 double-byte characters and a comma

  // 51-byte target: 25 Chinese characters fill 50 bytes, the 26th is dropped whole.
  std::string many;
  for (int i = 0; i < 26; ++i) many += "中";
  ASSERT_TRUE(SetText(r.target, many));
  EXPECT_EQ(GetRaw(r.target).size(), 50u);
  EXPECT_EQ(r.target[50], '\0');
}

TEST(Records, RefusedTextLeavesTheFieldAsItWas) {
  AddMoneyRequest r{};
  ASSERT_TRUE(SetText(r.detail2, "旧"));
  std::string error;
  EXPECT_FALSE(SetText(r.detail2, "表情😀", &error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(GetText(r.detail2), "旧");
}

TEST(Records, FixedFieldsCarryNoTerminator) {
  LoginRequest r{};
  SetFixed(r.passwordDigest, "0123456789ABCDEF");
  EXPECT_EQ(std::string(r.passwordDigest, 16), "0123456789ABCDEF");
  EXPECT_EQ(r.zero1[0], 0);
  SetRaw(r.userNo, std::string(40, '7'));
  EXPECT_EQ(GetRaw(r.userNo).size(), 19u);
}

TEST(Records, ShortReplyLeavesTheRestOfTheRecord) {
  AddMoneyReply reply{};
  reply.recordId = 77;
  AddMoneyReply sent{};
  sent.status = 3;
  sent.balance = 12345;
  EXPECT_EQ(CopyInto(reply, AsBytes(sent).substr(0, 13)), 13u);
  // Packed fields are compared as copies: a reference to them may be misaligned.
  EXPECT_EQ(+reply.status, 3);
  EXPECT_EQ(+reply.balance, 12345);
  EXPECT_EQ(+reply.recordId, 77);
  std::string longer(500, '\x01');
  EXPECT_EQ(CopyInto(reply, longer), sizeof(AddMoneyReply));
}

}  // namespace
}  // namespace marlo
