// The one kind of write a client may send: "insert into T(c1, c2 ...)
// values(v1, v2 ...)" with literal values only (texts, numbers, #dates#,
// True/False). The statement is taken apart here and never run as sent: the
// server checks the table, the columns and the account against its own list
// and writes the row with a statement of its own making.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace marlo::topupd {

struct InsertLiteral {
  enum class Kind { Text, Number, Date };
  Kind kind = Kind::Text;
  std::string text;    // Text: the value; Number: as written; Date: 'YYYY-MM-DD[ hh:mm:ss]'
  double number = 0;   // Number
};

struct InsertStatement {
  std::string table;
  std::vector<std::string> columns;
  std::vector<InsertLiteral> values;
};

// nullopt and the reason when the text is anything else.
std::optional<InsertStatement> ParseInsert(std::string_view utf8, std::string* reason);

}  // namespace marlo::topupd
