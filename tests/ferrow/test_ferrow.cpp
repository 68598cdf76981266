/*
 * Tests the home-location lookup, in which GetGSD fills a HomeLocationRecord's location, carrier
 * and area code from its number field. The fixture brackets each test with InitGSD and CloseGSD.
 * Init is counted, so a second InitGSD followed by one CloseGSD must leave the store open for
 * lookups from several threads.
 */
#include "ferrow/ferrow.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

// Gives a fresh record whose only input is the number; the result code of GetGSD is ignored, and
// callers read only the filled fields.
marlo::HomeLocationRecord Look(const char* number) {
  marlo::HomeLocationRecord r{};
  marlo::SetRaw(r.number, number);
  GetGSD(&r);
  return r;
}

class Ferrow : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(InitGSD(), 0); }
  void TearDown() override { CloseGSD(); }
};

TEST_F(Ferrow, LocationCarrierAndAreaCode) {
  struct Case {
    const char* number;
    const char* location;
    const char* cardType;
    const char* areaCode;
  } cases[] = {
      {"18912345678", "江苏省,常州市", "中国电信", "0519"},
      {"13905190000", "江苏省,南京市", "中国移动", "025"},
      {"13801234567", "北京市,北京市", "中国移动", "010"},
      {"13000960000", "新疆,乌鲁木齐市", "中国联通", "0991"},
      {"13807710000", "广西,南宁市", "中国移动", "0771"},
      {"+8613905190000", "江苏省,南京市", "中国移动", "025"},
      {" 13905190000 ", "江苏省,南京市", "中国移动", "025"},
      {"02584561234", "江苏省,南京市", "", "025"},     // fixed line: its own area code
      {"19912345678", "中国", "中国电信", ""},          // a range known only by country
      // The first 7 to 10 digits of a mobile number name its range.
      {"1390519", "江苏省,南京市", "中国移动", "025"},
      {"18912345", "江苏省,常州市", "中国电信", "0519"},
      {"138012345", "北京市,北京市", "中国移动", "010"},
      {"1300096000", "新疆,乌鲁木齐市", "中国联通", "0991"},
      {"199123", "", "", ""},                            // six digits name no range
      {"139051900001", "", "", ""},
      {"abc", "", "", ""},
      {"", "", "", ""},
      {"+12025550100", "", "", ""},                      // not a Chinese number
  };
  // Each record is pre-filled with "stale" in location and "kept" in areaCode2, so the checks
  // prove that a miss clears location while areaCode2 is left alone. The number must read back cut
  // to 15 bytes.
  for (const Case& c : cases) {
    marlo::HomeLocationRecord r{};
    marlo::SetRaw(r.number, c.number);
    marlo::SetComposedText(r.location, "stale");
    marlo::SetComposedText(r.areaCode2, "kept");
    const int32_t found = GetGSD(&r);
    EXPECT_EQ(found, *c.location ? 1 : 0) << c.number;
    EXPECT_EQ(marlo::GetText(r.location), c.location) << c.number;
    EXPECT_EQ(marlo::GetText(r.cardType), c.cardType) << c.number;
    EXPECT_EQ(marlo::GetText(r.areaCode), c.areaCode) << c.number;
    EXPECT_EQ(marlo::GetRaw(r.number), std::string(c.number).substr(0, 15)) << c.number;
    EXPECT_EQ(marlo::GetText(r.areaCode2), "kept");
  }
  EXPECT_EQ(GetGSD(nullptr), -1);
}

TEST_F(Ferrow, NumberFieldWithoutTerminator) {
  marlo::HomeLocationRecord r{};
  // A field filled to its end with no NUL must still give 0, just as the over-long numbers in the
  // table above do.
  std::memset(r.number, '1', sizeof r.number);  // 16 digits, no NUL
  EXPECT_EQ(GetGSD(&r), 0);
}

TEST_F(Ferrow, CountedInitAndLookUpsFromManyThreads) {
  ASSERT_EQ(InitGSD(), 0);
  // This call balances the extra InitGSD above, so the store stays open for the threads only if
  // init is counted.
  CloseGSD();  // one user is left: the fixture's
  std::vector<std::thread> threads;
  std::vector<std::string> results(4);
  for (size_t i = 0; i < results.size(); ++i) {
    threads.emplace_back([&results, i] {
      for (int n = 0; n < 200; ++n) results[i] = marlo::GetText(Look("18912345678").location);
    });
  }
  for (auto& t : threads) t.join();
  for (const auto& r : results) EXPECT_EQ(r, "江苏省,常州市");
}

}  // namespace
