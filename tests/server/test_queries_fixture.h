// A fresh demo topupd per test with the library connected to it, and small
// helpers for recordsets and condition texts.
#pragma once

#include <string>
#include <vector>

#include "common/dataset.h"
#include "common/gbk.h"
#include "topupd_fixture.h"

namespace marlo::test {

class ServerTest : public TopupdTest {
 protected:
  void logIn(const std::string& user) { ASSERT_EQ(LogIn(user).result, 0) << user; }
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
