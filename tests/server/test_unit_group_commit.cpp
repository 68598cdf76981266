// Writers that share a commit: each one's changes stand or fall alone, a
// writer that fails leaves nothing behind while the others of its group are
// kept, and every writer that returned finds its changes on disk when the
// database is opened again.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <atomic>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "server/db/database.h"

namespace marlo::topupd {
namespace {

class GroupCommit : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/topupd-group-XXXXXX";
    folder_ = mkdtemp(pattern);
    std::string error;
    db_ = Database::Open({folder_ + "/g.db", true, 4, true}, &error);
    ASSERT_TRUE(db_) << error;
  }
  void TearDown() override {
    db_.reset();
    std::filesystem::remove_all(folder_);
  }
  int64_t Count(const char* like) {
    return db_->Read([&](Connection& c) {
      return c.QueryInt("SELECT count(*) FROM tSysConfig WHERE ConfigKey LIKE ?", like).value_or(-1);
    });
  }

  std::string folder_;
  std::unique_ptr<Database> db_;
};

TEST_F(GroupCommit, ConcurrentWritersKeepTheirOwnOutcome) {
  constexpr int kThreads = 8, kEach = 40;
  std::atomic<int> returned{0}, refused{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < kEach; ++i) {
        const std::string key = "k" + std::to_string(t) + "-" + std::to_string(i);
        // Every third writer writes a row, then fails: its row must go.
        const bool fail = i % 3 == 0;
        try {
          const int64_t id = db_->Write([&](Connection& c) {
            c.Exec("INSERT INTO tSysConfig(ConfigKey, ConfigValue) VALUES(?, 'v')", fail ? "bad-" + key : key);
            if (fail) throw std::runtime_error("refused");
            return c.LastInsertId();
          });
          EXPECT_GT(id, 0);
          ++returned;
        } catch (const std::runtime_error& e) {
          EXPECT_STREQ(e.what(), "refused");
          ++refused;
        }
      }
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(refused.load(), kThreads * ((kEach + 2) / 3));
  EXPECT_EQ(Count("bad-%"), 0);
  EXPECT_EQ(Count("k%"), returned.load());

  // What returned is in the file, seen by a fresh connection after a reopen.
  db_.reset();
  std::string error;
  db_ = Database::Open({folder_ + "/g.db", false, 1, true}, &error);
  ASSERT_TRUE(db_) << error;
  EXPECT_EQ(Count("k%"), returned.load());
}

TEST_F(GroupCommit, AFailedStatementLeavesTheWriterUsable) {
  // A constraint violation inside a writer: that writer fails, the next works.
  db_->Write([](Connection& c) { c.Exec("INSERT INTO tSysConfig(ConfigKey, ConfigValue) VALUES('dup', '1')"); });
  EXPECT_THROW(db_->Write([](Connection& c) {
    c.Exec("INSERT INTO tSysConfig(ConfigKey, ConfigValue) VALUES('other', '1')");
    c.Exec("INSERT INTO tSysConfig(ConfigKey, ConfigValue) VALUES('dup', '2')");
  }),
               DbError);
  EXPECT_EQ(Count("other"), 0);
  db_->Write([](Connection& c) { c.Exec("INSERT INTO tSysConfig(ConfigKey, ConfigValue) VALUES('after', '1')"); });
  EXPECT_EQ(Count("after"), 1);
  EXPECT_EQ(Count("dup"), 1);
}

}  // namespace
}  // namespace marlo::topupd
