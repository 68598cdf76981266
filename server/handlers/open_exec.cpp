// Statements the client writes itself (OpenAndExec): the body is the caller's
// account id and the statement's text (GBK, no terminator).
//
// 177 runs a SELECT and answers with its rows. The statement sees the
// catalogs tYYS, tSJYELX, tYYSTC and tBank, and vJMYH_Good holding the
// caller's goods and every holder's public goods; every other table is
// refused. A refusal is an empty reply.
//
// 178 adds one row to a side-service table (tKJSLRecord, tKDZJ, tLEDGG) for
// the caller's account. The statement is taken apart and the row written
// with the server's own INSERT; the reply is a status alone (0 written,
// kBadRequest for a statement it does not take, kNotAllowed for a row of
// another account).
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/gbk.h"
#include "common/text.h"
#include "server/guard/insert_statement.h"
#include "server/guard/schema_names.h"
#include "server/guard/sql_text.h"
#include "server/guard/sql_tokens.h"
#include "server/handlers/catalog_lists.h"
#include "server/handlers/handlers.h"
#include "server/replies.h"
#include "server/status.h"

namespace marlo::topupd {

namespace {

constexpr size_t kMaxStatementRows = 5000;

const std::vector<const ListSpec*>& StatementLists() {
  static const std::vector<const ListSpec*> lists = {&CarrierList(), &BusinessTypeList(),
                                                     &PlanList(), &BankList(), &GoodsList()};
  return lists;
}

// The account id in front of the text, checked against the caller.
std::optional<std::string> StatementText(const Request& rq, std::string* why) {
  int32_t id = 0;
  if (rq.body.size() < sizeof id) {
    *why = "no account id";
    return std::nullopt;
  }
  std::memcpy(&id, rq.body.data(), sizeof id);
  if (id != rq.accountId) {
    *why = "account " + std::to_string(id) + " is not the caller's";
    return std::nullopt;
  }
  const std::string_view raw(reinterpret_cast<const char*>(rq.body.data()) + sizeof id,
                             rq.body.size() - sizeof id);
  if (raw.size() > kMaxClientSqlBytes) {
    *why = "statement of " + std::to_string(raw.size()) + " bytes";
    return std::nullopt;
  }
  return FromGbk(raw);
}

Reply HandleOpen(Services& s, const Request& rq) {
  try {
    std::string why;
    const auto text = StatementText(rq, &why);
    if (!text) throw GuardRefused(why);
    std::vector<RecordSource> sources;
    std::vector<ColumnSpec> columns;
    for (const ListSpec* list : StatementLists()) {
      sources.push_back(SourceOf(*list));
      columns.insert(columns.end(), list->columns.begin(), list->columns.end());
    }
    return RecordsetReply(s.db.Read([&](Connection& c) {
      SqlTextRules rules{SqlTextKind::Select, [&](std::string_view name) {
                           for (const ListSpec* list : StatementLists()) {
                             if (SameName(list->table, name)) return false;
                           }
                           return IsSchemaTable(c.Handle(), name);
                         }};
      const SqlText sql = TranslateClientSql(*text, rules);
      if (!sql.ok) throw GuardRefused(sql.reason);
      GuardedQuery q(c.Handle(), sources, sql.sql);
      q.Bind(1, rq.accountId);
      return RecordsetFromQuery(q, columns, kMaxStatementRows);
    }));
  } catch (const GuardRefused& e) {
    return RefusedRecordset(e);
  }
}

// The columns a side-service row may be given by the counter; the rest
// (MainID, DJSJ, State ...) are the server's.
enum class ValueKind { Text, Number, Time };
struct SideColumn {
  const char* name;
  ValueKind kind;
  double low = 0, high = 0;  // numbers only
};
struct SideTable {
  const char* name;
  std::vector<SideColumn> columns;
};

const std::vector<SideTable>& SideTables() {
  static const std::vector<SideTable> tables = {
      {"tKJSLRecord",
       {{"DH", ValueKind::Text}, {"JJRXM", ValueKind::Text}, {"JJRDW", ValueKind::Text},
        {"JJRDZ", ValueKind::Text}, {"JJRLXDH", ValueKind::Text}, {"SJRXM", ValueKind::Text},
        {"SJRDW", ValueKind::Text}, {"SJRDZ", ValueKind::Text}, {"SJRLXDH", ValueKind::Text},
        {"SJSJ", ValueKind::Time}, {"FYHJ", ValueKind::Number, 0, 1e9}, {"BZ", ValueKind::Text}}},
      {"tKDZJ",
       {{"LXR", ValueKind::Text}, {"LXDH", ValueKind::Text}, {"ZJH", ValueKind::Text},
        {"AZNR", ValueKind::Number, 0, 2}, {"tYYYS_MaiID", ValueKind::Number, 1, 4},
        {"DD", ValueKind::Text}, {"AZSJ", ValueKind::Time}, {"BZ", ValueKind::Text}}},
      {"tLEDGG",
       {{"DD", ValueKind::Text}, {"NR", ValueKind::Text}, {"ZS", ValueKind::Number, 0, 1e6},
        {"FBSJ", ValueKind::Time}, {"JSSJ", ValueKind::Time}, {"LXFS", ValueKind::Text},
        {"TS", ValueKind::Number, 0, 1e6}, {"ZDRQ", ValueKind::Text}, {"LXR", ValueKind::Text}}},
  };
  return tables;
}

// A refusal of 178: the status the client shows and the reason for the log.
struct ExecRefused {
  int32_t status;
  std::string why;
};

// The row as the server writes it: its own column names, bound values.
struct SideRow {
  const SideTable* table = nullptr;
  std::vector<const SideColumn*> columns;
  std::vector<InsertLiteral> values;
};

SideRow CheckInsert(const InsertStatement& insert, int64_t accountId) {
  SideRow row;
  for (const SideTable& t : SideTables()) {
    if (SameName(t.name, insert.table)) row.table = &t;
  }
  if (row.table == nullptr) throw ExecRefused{kBadRequest, "table " + insert.table + " is closed"};
  bool accountGiven = false;
  for (size_t i = 0; i < insert.columns.size(); ++i) {
    const std::string& name = insert.columns[i];
    const InsertLiteral& v = insert.values[i];
    if (SameName(name, "tJMYH_MainID")) {
      if (accountGiven || v.kind != InsertLiteral::Kind::Number ||
          v.number != static_cast<double>(accountId)) {
        throw ExecRefused{kNotAllowed, "row for account " + v.text};
      }
      accountGiven = true;
      continue;
    }
    const SideColumn* column = nullptr;
    for (const SideColumn& c : row.table->columns) {
      if (SameName(c.name, name)) column = &c;
    }
    if (column == nullptr) throw ExecRefused{kBadRequest, "column " + name + " is the server's"};
    for (const SideColumn* seen : row.columns) {
      if (seen == column) throw ExecRefused{kBadRequest, "column " + name + " twice"};
    }
    InsertLiteral value = v;
    switch (column->kind) {
      case ValueKind::Number:
        if (v.kind != InsertLiteral::Kind::Number || v.number < column->low ||
            v.number > column->high) {
          throw ExecRefused{kBadRequest, std::string(column->name) + " out of range: " + v.text};
        }
        break;
      case ValueKind::Time:
        if (v.kind != InsertLiteral::Kind::Date && !NormalDate(v.text, &value.text)) {
          throw ExecRefused{kBadRequest, std::string(column->name) + " is no time: " + v.text};
        }
        value.kind = InsertLiteral::Kind::Date;
        break;
      case ValueKind::Text:
        value.kind = InsertLiteral::Kind::Text;
        value.text = Trim(v.text);
        break;
    }
    row.columns.push_back(column);
    row.values.push_back(std::move(value));
  }
  if (!accountGiven) throw ExecRefused{kNotAllowed, "row without account"};
  return row;
}

int64_t WriteRow(Connection& c, const SideRow& row, int64_t accountId) {
  std::string names;
  std::string marks;
  for (const SideColumn* column : row.columns) {
    names += std::string(column->name) + ", ";
    marks += "?, ";
  }
  // Not kept with the connection's statements: the columns vary with the client.
  Statement s(c.Handle(), std::string("INSERT INTO ") + row.table->name + "(" + names +
                              "tJMYH_MainID) VALUES(" + marks + "?)");
  int index = 1;
  for (const InsertLiteral& v : row.values) {
    if (v.kind == InsertLiteral::Kind::Number) {
      s.Bind(index++, v.number);
    } else {
      s.Bind(index++, v.text);
    }
  }
  s.Bind(index, accountId);
  s.Run();
  return c.LastInsertId();
}

Reply HandleExec(Services& s, const Request& rq) {
  try {
    std::string why;
    const auto text = StatementText(rq, &why);
    if (!text) throw ExecRefused{kBadRequest, why};
    const auto insert = ParseInsert(*text, &why);
    if (!insert) throw ExecRefused{kBadRequest, why};
    const SideRow row = CheckInsert(*insert, rq.accountId);
    const int64_t id = s.db.Write([&](Connection& c) { return WriteRow(c, row, rq.accountId); });
    return StatusReply(kOk, std::string(row.table->name) + " row " + std::to_string(id));
  } catch (const ExecRefused& e) {
    return StatusReply(e.status, "refused: " + e.why);
  }
}

}  // namespace

void RegisterOpenExecHandlers(DispatchTable& table) {
  table.Add(177, {HandleOpen, ReplyForm::Recordset, kAnyBodySize, false});
  table.Add(178, {HandleExec, ReplyForm::Status, kAnyBodySize, false});
}

}  // namespace marlo::topupd
