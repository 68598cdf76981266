// Client texts built to cost the server time, memory or a giant reply: the
// inflating functions are refused, what can still grow stops at the length
// limit, and a reply too large for a list is refused; each answer comes at
// once and the server's memory stays small.
#include <chrono>
#include <fstream>
#include <regex>

#include "test_queries_fixture.h"

namespace marlo::test {
namespace {

using Clock = std::chrono::steady_clock;

class Bounds : public ServerTest {
 protected:
  // The server's peak resident memory in MB.
  long peakMemoryMb() {
    std::ifstream status("/proc/" + std::to_string(server_->pid()) + "/status");
    std::string line;
    while (std::getline(status, line)) {
      if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6)) / 1024;
    }
    return -1;
  }
};

// hex() doubles a text: nested n times over a text of b bytes it makes
// b * 2^n bytes.
std::string Doubled(int times, const std::string& of) {
  std::string e = of;
  for (int i = 0; i < times; ++i) e = "hex(" + e + ")";
  return e;
}

TEST_F(Bounds, InflatingTextsAreRefusedOrStoppedQuickly) {
  start();
  logIn("800101");
  const std::string before = snapshot();
  const std::vector<std::string> conditions = {
      "printf('%.*c', 1000000000, 'x') <> ''",
      "format('%.*c', 1000000000, 'x') <> ''",
      "length(replace(hex(TypeName), '0', hex(TypeName))) > 0",
      "length(" + Doubled(30, "'ab'") + ") > 0",
      "length(hex(zeroblob(1000000000))) > 0",
  };
  for (const std::string& c : conditions) {
    SCOPED_TRACE(c);
    const auto begun = Clock::now();
    DataSet set;
    EXPECT_EQ(GetJFRecord(0, 1, c.c_str(), &set, 154, false, false), 5);
    EXPECT_LT(Clock::now() - begun, std::chrono::seconds(5));
  }
  const std::vector<std::string> statements = {
      "select printf('%.*c', 1000000000, 'x') from tYYS",
      "select " + Doubled(30, "YYSName") + " from tYYS",
      "select group_concat(" + Doubled(16, "YYSName") + ") from tYYS",
  };
  for (const std::string& s : statements) {
    SCOPED_TRACE(s.substr(0, 60));
    const auto begun = Clock::now();
    DataSet set;
    EXPECT_EQ(OpenAndExec(&set, 177, s.c_str()), 5);
    EXPECT_LT(Clock::now() - begun, std::chrono::seconds(5));
  }
  EXPECT_TRUE(server_->waitForLog(std::regex("not allowed: function printf")));
  EXPECT_TRUE(server_->waitForLog(std::regex("string or blob too big")));
  EXPECT_LT(peakMemoryMb(), 500);
  EXPECT_EQ(snapshot(), before);
  EXPECT_EQ(CheckNet(), 0) << "the connection goes on";
}

TEST_F(Bounds, ReplyTooLargeForAListGivesTheClientAnErrorPromptly) {
  start();
  logIn("800101");
  ASSERT_GE(db_->integer("SELECT count(*) FROM tYYS"), 2);
  // Rows of six values of about 800 kB each.
  std::string sql = "select 1";
  for (int i = 0; i < 6; ++i) sql += ", " + Doubled(16, "YYSName") + " as x" + std::to_string(i);
  sql += " from tYYS";
  const auto begun = Clock::now();
  DataSet set;
  EXPECT_EQ(OpenAndExec(&set, 177, sql.c_str()), 5);
  EXPECT_LT(Clock::now() - begun, std::chrono::seconds(5));
  EXPECT_TRUE(server_->waitForLog(std::regex("reply over \\d+ bytes")));
  EXPECT_EQ(CheckNet(), 0);
}

}  // namespace
}  // namespace marlo::test
