#include "common/recordset_xml_rows.h"

#include <cstring>
#include <unordered_map>

#include "common/recordset_xml.h"
#include "common/recordset_xml_errors.h"

namespace marlo::recordset_xml {
namespace {

bool parseCell(FieldType type, std::string_view text, Value& out) {
  if (type != FieldType::DateTime) return ParseValueInto(text, type, out);
  // dateTime.tz carries a zone, time columns a bare clock time.
  DateTime d;
  if (!DateTime::read(text, DateTime::Form::Zoned, d) && !DateTime::read(text, DateTime::Form::TimeOnly, d))
    return false;
  out.emplace<DateTime>(d);
  return true;
}

// pugixml names are NUL-terminated, and so are ours (they come from attribute
// values, which hold no NUL): the C library's strcmp compares them a vector at
// a time, without measuring either first.
bool sameName(const std::string& expected, const char* name) { return std::strcmp(expected.c_str(), name) == 0; }

// Turns z:row elements into cells. Rows normally carry their attributes in
// column order, so the next column is tried before the name table.
class RowReader {
 public:
  explicit RowReader(const std::vector<Column>& columns) : columns_(columns), seen_(columns.size(), 0) {
    for (std::size_t i = 0; i < columns.size(); ++i)
      byName_.emplace(columns[i].xmlName, static_cast<int>(i));
  }

  // Fills the cells named by the element's attributes; others stay as they are.
  bool read(pugi::xml_node row, Value* cells, std::size_t rowNumber, std::string* error) {
    ++stamp_;
    std::size_t expect = 0;
    // A parsed attribute always has a name; the empty one is the end. (Testing
    // the handle instead would cost a library call per attribute.)
    for (pugi::xml_attribute a = row.first_attribute();; a = a.next_attribute()) {
      const char* name = a.name();
      if (*name == '\0') break;
      int col = -1;
      if (expect < columns_.size() && sameName(columns_[expect].xmlName, name)) {
        col = static_cast<int>(expect);
      } else {
        const auto it = byName_.find(std::string_view(name));
        if (it == byName_.end()) continue;  // not a column: ignored, as ADO does
        col = it->second;
      }
      const auto c = static_cast<std::size_t>(col);
      expect = c + 1;
      const Column& column = columns_[c];
      if (seen_[c] == stamp_)
        return fail(error, "row " + std::to_string(rowNumber) + " gives column " + excerpt(column.def.name) + " twice");
      seen_[c] = stamp_;
      const std::string_view text = a.value();
      if (!parseCell(column.def.type, text, cells[c]))
        return fail(error, "row " + std::to_string(rowNumber) + ", column " + excerpt(column.def.name) + ": " +
                               excerpt(text) + " is not a valid " + FieldTypeName(column.def.type));
    }
    return true;
  }

 private:
  const std::vector<Column>& columns_;
  std::vector<std::uint64_t> seen_;
  std::uint64_t stamp_ = 0;
  std::unordered_map<std::string_view, int> byName_;
};

class DataReader {
 public:
  DataReader(DataSet& target, const std::vector<Column>& columns, const Names& names, std::string rowName)
      : target_(target), columns_(columns), names_(names), rowName_(std::move(rowName)), rows_(columns) {}

  bool read(pugi::xml_node data, std::string* error) {
    // Counted before any cell exists, so that a refused document costs nothing.
    const std::size_t bound = rowBound(data);
    if (bound > kMaxRecordsetCells / columns_.size())
      return fail(error, "the rows would need more than " + std::to_string(kMaxRecordsetCells) + " cells");
    target_.reserveRows(bound);
    for (pugi::xml_node n = data.first_child(); n; n = n.next_sibling()) {
      if (n.type() != pugi::node_element) continue;
      const char* name = n.name();
      if (sameName(rowName_, name)) {
        if (!emit({}, n, error)) return false;
      } else if (sameName(names_.insert, name)) {
        for (pugi::xml_node r : n.children(rowName_.c_str()))
          if (!emit({}, r, error)) return false;
      } else if (sameName(names_.update, name)) {
        if (!readUpdate(n, error)) return false;
      }
      // rs:delete holds rows that are gone; anything else is not ours and
      // ignored, as ADO ignores it.
    }
    return true;
  }

 private:
  // At least as many rows as the data section will give.
  std::size_t rowBound(pugi::xml_node data) const {
    std::size_t rows = 0;
    for (pugi::xml_node n = data.first_child(); n; n = n.next_sibling()) {
      if (sameName(rowName_, n.name())) {
        ++rows;
      } else if (names_.insert == n.name() || names_.update == n.name()) {
        for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling()) ++rows;
      }
    }
    return rows;
  }

  // A pending change: the original row, then a row with the changed columns
  // only (ADO writes it bare; rs:current is accepted as its wrapper).
  bool readUpdate(pugi::xml_node update, std::string* error) {
    pugi::xml_node original;
    for (pugi::xml_node n = update.first_child(); n; n = n.next_sibling()) {
      if (n.type() != pugi::node_element) continue;
      if (names_.original == n.name()) {
        if (original && !emit(original, {}, error)) return false;
        original = n.child(rowName_.c_str());
      } else if (rowName_ == n.name() || names_.current == n.name()) {
        const pugi::xml_node current = rowName_ == n.name() ? n : n.child(rowName_.c_str());
        if ((original || current) && !emit(original, current, error)) return false;
        original = {};
      }
    }
    return !original || emit(original, {}, error);
  }

  bool emit(pugi::xml_node base, pugi::xml_node changes, std::string* error) {
    ++count_;
    bool read = false;
    const bool added = target_.appendRowWith([&](Value* cells) {
      read = (!base || rows_.read(base, cells, count_, error)) && (!changes || rows_.read(changes, cells, count_, error));
      return read;
    });
    if (added) return true;
    return read ? fail(error, "row " + std::to_string(count_) + " was refused") : false;
  }

  DataSet& target_;
  const std::vector<Column>& columns_;
  const Names& names_;
  std::string rowName_;
  RowReader rows_;
  std::size_t count_ = 0;
};

}  // namespace

bool readRows(pugi::xml_node data, const std::vector<Column>& columns, const Names& names, DataSet& target,
              std::string* error) {
  DataReader reader(target, columns, names, names.row);
  return reader.read(data, error);
}

}  // namespace marlo::recordset_xml
