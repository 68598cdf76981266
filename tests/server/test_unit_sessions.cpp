// Login bindings: kept in the database across a restart, ended after a day
// without use, kept alive by use.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "server/db/database.h"
#include "server/session_table.h"

namespace marlo::topupd {
namespace {

int64_t fakeNow = 0;
int64_t FakeClock() { return fakeNow; }
constexpr int64_t kHour = 3600 * 1000;

class SessionBindings : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/topupd-sessions-XXXXXX";
    folder_ = mkdtemp(pattern);
    std::string error;
    db_ = Database::Open({folder_ + "/s.db", true, 2, false}, &error);
    ASSERT_TRUE(db_) << error;
    fakeNow = 1'000'000'000'000;
  }
  void TearDown() override {
    db_.reset();
    std::filesystem::remove_all(folder_);
  }
  // A table as a restarted server has it.
  std::unique_ptr<SessionTable> restarted() {
    auto t = std::make_unique<SessionTable>(FakeClock);
    t->Persist(*db_);
    return t;
  }

  std::string folder_;
  std::unique_ptr<Database> db_;
  const ClientId a_{1, 2, 3}, b_{4, 5, 6};
};

TEST_F(SessionBindings, BindingsOutliveARestartUntilUnbound) {
  auto first = restarted();
  first->Bind(a_, 7);
  first->Bind(b_, 8);
  first->Unbind(b_);
  auto second = restarted();
  EXPECT_EQ(second->AccountOf(a_), 7);
  EXPECT_EQ(second->AccountOf(b_), 0);
}

TEST_F(SessionBindings, ABindingUnusedForADayEndsAndUseKeepsItAlive) {
  auto table = restarted();
  table->Bind(a_, 7);
  table->Bind(b_, 8);
  for (int i = 0; i < 3; ++i) {  // b is used every 20 hours, a never
    fakeNow += 20 * kHour;
    EXPECT_EQ(table->AccountOf(b_), 8);
  }
  EXPECT_EQ(table->AccountOf(a_), 0) << "unused for 60 hours";
  EXPECT_EQ(restarted()->AccountOf(b_), 8) << "the use was stored";
  fakeNow += 25 * kHour;
  EXPECT_EQ(restarted()->AccountOf(b_), 0) << "a restart after a day drops it too";
  EXPECT_EQ(db_->Read([](Connection& c) { return *c.QueryInt("SELECT count(*) FROM tLoginBinding"); }), 0);
}

}  // namespace
}  // namespace marlo::topupd
