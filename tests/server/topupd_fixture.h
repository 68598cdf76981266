// A fresh demo topupd for the test, the client library connected to it and
// its database open beside it; the server's log is printed when a test fails.
#pragma once

#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "tessin_client.h"
#include "test_db.h"
#include "topupd_process.h"

namespace marlo::test {

class TopupdTest : public ::testing::Test {
 protected:
  // Starts the server with the given extra options and connects the library.
  void start(std::vector<std::string> options = {}) {
    server_ = std::make_unique<TopupdProcess>(std::move(options));
    ASSERT_TRUE(server_->running());
    db_ = std::make_unique<TestDb>(server_->dbPath());
    ASSERT_TRUE(Connect(*server_));
  }
  void TearDown() override {
    CloseAPI(true);
    db_.reset();
    if (HasFailure() && server_) std::cerr << "topupd log:\n" << server_->log();
    if (server_) {
      EXPECT_EQ(server_->terminate(), 0) << "topupd did not stop cleanly";
    }
  }

  // The account's MainID by its login name.
  int32_t id(const std::string& user) {
    return static_cast<int32_t>(db_->integer("SELECT MainID FROM tJMYH WHERE YYZH = '" + user + "'"));
  }

  std::unique_ptr<TopupdProcess> server_;
  std::unique_ptr<TestDb> db_;
};

}  // namespace marlo::test
