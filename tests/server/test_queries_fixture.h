// A fresh demo topupd per test, the library connected to it, the database
// open beside it, and small helpers for recordsets and condition texts.
#pragma once

#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "common/dataset.h"
#include "common/gbk.h"
#include "tessin_client.h"
#include "test_db.h"
#include "topupd_process.h"

namespace marlo::test {

class ServerTest : public ::testing::Test {
 protected:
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
      EXPECT_EQ(server_->terminate(), 0);
    }
  }

  void logIn(const std::string& user) { ASSERT_EQ(LogIn(user).result, 0) << user; }
  int32_t id(const std::string& user) {
    return static_cast<int32_t>(
        db_->integer("SELECT MainID FROM tJMYH WHERE YYZH = '" + user + "'"));
  }
  std::string idText(const std::string& user) { return std::to_string(id(user)); }

  // What a hostile text could change or reveal by changing: the schema, the
  // balances and passwords, and the row counts of the tables clients write to.
  std::string snapshot() {
    return db_->text(
        "SELECT (SELECT group_concat(name) FROM sqlite_schema) || '|' || "
        "(SELECT count(*) FROM tJFRecord) || '|' || (SELECT total(ZHJEFen) FROM tJMYH) || '|' || "
        "(SELECT group_concat(PW) FROM tJMYH) || '|' || (SELECT count(*) FROM tKDZJ) || '|' || "
        "(SELECT count(*) FROM tKJSLRecord) || '|' || (SELECT count(*) FROM tLEDGG) || '|' || "
        "(SELECT count(*) FROM tBank) || '|' || (SELECT count(*) FROM tYYS)");
  }

  std::unique_ptr<TopupdProcess> server_;
  std::unique_ptr<TestDb> db_;
};

// Texts go to the library as GBK, as the windows send them.
inline std::string Gbk(const std::string& utf8) { return ToGbk(utf8).value_or(""); }

// The condition of a whole date range, in the dialect whose date quote is given.
inline std::string Dates(const std::string& field, const std::string& quote = "'") {
  return " " + field + " >= " + quote + "2000-01-01" + quote + " and " + field + " <= " + quote +
         "2100-12-31 23:59:59" + quote;
}

inline std::vector<std::string> FieldNames(const DataSet& set) {
  std::vector<std::string> names;
  for (const FieldDef& f : set.fields()) names.push_back(f.name);
  return names;
}

}  // namespace marlo::test
