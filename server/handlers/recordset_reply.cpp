/*
 * Turns SQLite query results into recordset XML for replies. RecordsetFromQuery steps a
 * GuardedQuery and keeps every cell as SQLite typed it. It refuses once the row cap or the byte
 * budget is passed. It then types each column from a matching ColumnSpec, or from the values when
 * none matches, and saves the converted cells as a DataSet in XML. SourceOf and ColumnList derive
 * the guarded source and the outer select list from a ListSpec. The reply helpers wrap a recordset
 * or a GuardRefused into a Reply.
 */
#include "server/handlers/recordset_reply.h"

#include <cmath>
#include <optional>

#include "common/datetime.h"
#include "common/recordset_xml.h"
#include "server/guard/sql_tokens.h"

namespace marlo::topupd {

namespace {

// One cell as SQLite gave it.
struct RawCell {
  // Only the member that matches type is filled; the others keep their defaults.
  int type = SQLITE_NULL;
  int64_t integer = 0;
  double real = 0;
  std::string text;
};

RawCell ReadCell(sqlite3_stmt* s, int column) {
  RawCell cell;
  cell.type = sqlite3_column_type(s, column);
  switch (cell.type) {
    case SQLITE_INTEGER: cell.integer = sqlite3_column_int64(s, column); break;
    case SQLITE_FLOAT: cell.real = sqlite3_column_double(s, column); break;
    case SQLITE_NULL: break;
    // Text and blob cells both land here. The length is taken from sqlite3_column_bytes after
    // sqlite3_column_text, so the whole value is kept, including any zero bytes.
    default: {
      const auto* p = sqlite3_column_text(s, column);
      if (p != nullptr) {
        cell.text.assign(reinterpret_cast<const char*>(p),
                         static_cast<size_t>(sqlite3_column_bytes(s, column)));
      }
    }
  }
  return cell;
}

double AsReal(const RawCell& cell) {
  if (cell.type == SQLITE_INTEGER) return static_cast<double>(cell.integer);
  if (cell.type == SQLITE_FLOAT) return cell.real;
  // Text goes through strtod, so text that is not a number, or empty text, reads as 0.
  return std::strtod(cell.text.c_str(), nullptr);
}

std::string AsText(const RawCell& cell) {
  if (cell.type == SQLITE_INTEGER) return std::to_string(cell.integer);
  if (cell.type == SQLITE_FLOAT) return DisplayText(Value(cell.real));
  return cell.text;
}

// The type a column without a declared one takes from its values: numbers
// stay numbers, anything else is text.
FieldType InferType(const std::vector<std::vector<RawCell>>& rows, size_t column) {
  bool any = false;
  bool real = false;
  for (const auto& row : rows) {
    const int t = row[column].type;
    if (t == SQLITE_NULL) continue;
    // A single text or blob cell makes the whole column text. For example, 1, 2.5 and NULL give
    // Float, 1 and 'x' give Text, and a column of NULLs only gives Text.
    if (t != SQLITE_INTEGER && t != SQLITE_FLOAT) return FieldType::Text;
    any = true;
    real = real || t == SQLITE_FLOAT;
  }
  if (!any) return FieldType::Text;
  return real ? FieldType::Float : FieldType::Integer;
}

Value Convert(const RawCell& cell, FieldType type) {
  // NULL stays an empty Value whatever the column's type.
  if (cell.type == SQLITE_NULL) return Value{};
  switch (type) {
    case FieldType::Integer:
      // A float read into an integer column is rounded half away from zero, so 2.5 becomes 3.
      return cell.type == SQLITE_INTEGER ? Value(cell.integer)
                                         : Value(static_cast<int64_t>(std::llround(AsReal(cell))));
    case FieldType::Boolean:
      return Value(AsReal(cell) != 0);
    case FieldType::Float:
      return Value(AsReal(cell));
    case FieldType::Currency: {
      const auto c = Currency::fromDouble(AsReal(cell));
      // A value that cannot be made into a currency or a time becomes an empty Value rather than a
      // refusal.
      return c ? Value(*c) : Value{};
    }
    case FieldType::DateTime: {
      const auto dt = DateTime::parse(AsText(cell));
      return dt ? Value(*dt) : Value{};
    }
    case FieldType::Text:
      return Value(AsText(cell));
  }
  return Value{};
}

}  // namespace

RecordSource SourceOf(const ListSpec& list) {
  std::string columns;
  for (const ColumnSpec& c : list.columns) {
    if (!columns.empty()) columns += ", ";
    // A column with an expression is computed in the source and named after the column. For
    // example, KindName in kind 163 becomes "CASE ... END AS KindName".
    columns += c.expr != nullptr ? std::string(c.expr) + " AS " + c.name : std::string(c.name);
  }
  // The filterOnly columns are selected into the source so that outer conditions can test them,
  // though the window never shows them.
  for (const std::string& c : list.filterOnly) columns += ", " + c;
  return RecordSource{list.table,
                      "SELECT " + columns + " FROM main." + list.table + " WHERE " + list.scope,
                      list.tables.empty() ? std::vector<std::string>{list.table} : list.tables};
}

// Names only, because SourceOf has already applied each column's expression under that name.
std::string ColumnList(const ListSpec& list) {
  std::string out;
  for (const ColumnSpec& c : list.columns) {
    if (!out.empty()) out += ", ";
    out += c.name;
  }
  return out;
}

Recordset RecordsetFromQuery(GuardedQuery& query, const std::vector<ColumnSpec>& known,
                             size_t maxRows) {
  sqlite3_stmt* s = query.Handle();
  const int n = sqlite3_column_count(s);
  std::vector<std::vector<RawCell>> rows;
  size_t bytes = 0;
  while (query.Step()) {
    // The cap is checked before a row is added, so exactly maxRows rows pass and the next one
    // refuses the whole reply.
    if (rows.size() >= maxRows) {
      throw GuardRefused("more than " + std::to_string(maxRows) + " rows");
    }
    std::vector<RawCell>& row = rows.emplace_back();
    row.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
      row.push_back(ReadCell(s, i));
      // The size is an estimate: each cell's bytes plus 16. For example, a row of 10 cells of 20
      // bytes counts 360.
      bytes += static_cast<size_t>(sqlite3_column_bytes(s, i)) + 16;
    }
    if (bytes > kMaxRecordsetBytes) {
      throw GuardRefused("reply over " + std::to_string(kMaxRecordsetBytes) + " bytes");
    }
  }

  std::vector<FieldDef> fields;
  fields.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    const char* name = sqlite3_column_name(s, i);
    FieldDef f;
    f.name = name != nullptr ? name : "";
    const ColumnSpec* spec = nullptr;
    for (const ColumnSpec& k : known) {
      // A later match overrides an earlier one.
      if (SameName(k.name, f.name)) spec = &k;
    }
    f.type = spec != nullptr ? spec->type : InferType(rows, static_cast<size_t>(i));
    // A declared width wins. Otherwise text gets 255 and other types get 0.
    f.width = spec != nullptr && spec->width > 0 ? spec->width : (f.type == FieldType::Text ? 255 : 0);
    fields.push_back(std::move(f));
  }
  DataSet set;
  // Duplicate or empty column names make the DataSet refuse its fields, and that becomes a refusal
  // of the reply.
  if (!set.setFields(fields) || !set.open()) {
    throw GuardRefused("columns without a name or named twice");
  }
  set.reserveRows(rows.size());
  for (const auto& row : rows) {
    std::vector<Value> cells;
    cells.reserve(row.size());
    for (size_t i = 0; i < row.size(); ++i) cells.push_back(Convert(row[i], fields[i].type));
    set.appendRow(std::move(cells));
  }
  return Recordset{SaveRecordsetXml(set), rows.size()};
}

Recordset ListRecordset(Connection& c, const ListSpec& list, int64_t accountId) {
  GuardedQuery q(c.Handle(), {SourceOf(list)},
                 "SELECT " + ColumnList(list) + " FROM " + list.table + " ORDER BY " + list.order);
  // Only the scope's ?1 is bound here: the list has no client condition, and its cap is 100000
  // rows.
  q.Bind(1, accountId);
  return RecordsetFromQuery(q, list.columns, 100000);
}

Reply RecordsetReply(Recordset recordset, std::string note) {
  Reply r;
  r.bytes = std::move(recordset.xml);
  // The status carries only the row count, for example "rows=12".
  r.status = "rows=" + std::to_string(recordset.rows);
  r.note = std::move(note);
  return r;
}

Reply RefusedRecordset(const std::exception& why) {
  Reply r = Refusal(ReplyForm::Recordset, 0, {});
  r.note = std::string("refused: ") + why.what();
  return r;
}

// Only GuardRefused becomes an empty recordset; any other exception leaves this function.
Reply ListReply(Services& s, const ListSpec& list, int64_t accountId) {
  try {
    return RecordsetReply(s.db.Read([&](Connection& c) { return ListRecordset(c, list, accountId); }));
  } catch (const GuardRefused& e) {
    return RefusedRecordset(e);
  }
}

}  // namespace marlo::topupd
