// Lists sent as recordsets: what a list reads (a table, the rows of it the
// caller may see, typed columns, an order) and the writing of a guarded
// query's rows as an ADO rowset document. The column lists here are what the
// counter program's windows read; server/COLUMNS.md lists them per command.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/dataset.h"
#include "server/dispatch.h"
#include "server/guard/guarded_query.h"

namespace marlo::topupd {

// Short names of the column types, for the lists' tables of columns.
namespace column_types {
inline constexpr FieldType kInt = FieldType::Integer;
inline constexpr FieldType kMoney = FieldType::Currency;
inline constexpr FieldType kText = FieldType::Text;
inline constexpr FieldType kTime = FieldType::DateTime;
inline constexpr FieldType kFlag = FieldType::Boolean;
inline constexpr FieldType kReal = FieldType::Float;
}  // namespace column_types

struct ColumnSpec {
  const char* name;
  FieldType type;
  int width = 0;               // text columns: the longest text a window expects
  const char* expr = nullptr;  // how the list computes it, when it is no column of the table
};

struct ListSpec {
  const char* table;  // the name a client's text reads the list by
  const char* scope;  // the rows the caller may see; ?1 is its account
  std::vector<ColumnSpec> columns;
  const char* order;  // ORDER BY of the list
  // The tables behind the name when it is a view: the view and what it reads.
  std::vector<std::string> tables = {};
  // Columns a condition may test that the list does not show.
  std::vector<std::string> filterOnly = {};
};

// The guard's subquery for the list: its columns, its rows.
RecordSource SourceOf(const ListSpec& list);
// "MainID, YYSName, ..." in the list's order.
std::string ColumnList(const ListSpec& list);

struct Recordset {
  std::string xml;
  size_t rows = 0;
};

// The values of one recordset reply, at most: the document around them stays
// well under a frame's 16 MiB, and a reply this large is no list a window shows.
inline constexpr size_t kMaxRecordsetBytes = 4 * 1024 * 1024;

// Steps the query to its end and writes its rows. Columns named in `known`
// get the type given there; others take the type of their values. Throws
// GuardRefused beyond maxRows rows or kMaxRecordsetBytes, or when a column
// name repeats.
Recordset RecordsetFromQuery(GuardedQuery& query, const std::vector<ColumnSpec>& known,
                             size_t maxRows);

// The whole list for the account, in its order (catalogs and account lists).
Recordset ListRecordset(Connection& c, const ListSpec& list, int64_t accountId);

// The reply carrying a recordset, its row count in the log.
Reply RecordsetReply(Recordset recordset, std::string note = {});
// A refused client text: the empty reply of a recordset command, the reason in the log.
Reply RefusedRecordset(const std::exception& why);

// The whole list for the account as the reply; a list the guard refuses
// gives the empty reply.
Reply ListReply(Services& s, const ListSpec& list, int64_t accountId);

// A command answered with one list for the caller, whatever its body.
template <const ListSpec& (*List)()>
Reply HandleList(Services& s, const Request& rq) {
  return ListReply(s, List(), rq.accountId);
}

}  // namespace marlo::topupd
