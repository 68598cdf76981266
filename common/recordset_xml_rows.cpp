#include "common/recordset_xml_rows.h"

#include <cstring>
#include <span>
#include <unordered_map>

#include "common/recordset_xml.h"
#include "common/recordset_xml_errors.h"

namespace marlo::recordset_xml {
namespace {

using Token = XmlScanner::Token;
using Attributes = std::span<const XmlAttribute>;

bool parseCell(FieldType type, std::string_view text, Value& out) {
  if (type != FieldType::DateTime) return ParseValueInto(text, type, out);
  // dateTime.tz carries a zone, time columns a bare clock time.
  DateTime d;
  if (!DateTime::read(text, DateTime::Form::Zoned, d) && !DateTime::read(text, DateTime::Form::TimeOnly, d))
    return false;
  out.emplace<DateTime>(d);
  return true;
}

// A row's attributes kept beyond the scanner's next tag (the original row of
// a pending update, until its changes come).
class KeptRow {
 public:
  void keep(Attributes from) {
    texts_.clear();
    attributes_.clear();
    texts_.reserve(from.size() * 2);  // no reallocation: the views below point into the texts
    for (const XmlAttribute& a : from) {
      texts_.emplace_back(a.name);
      texts_.emplace_back(a.value);
      attributes_.push_back({texts_[texts_.size() - 2], texts_.back()});
    }
    kept_ = true;
  }
  void drop() { kept_ = false; }
  bool kept() const { return kept_; }
  Attributes attributes() const { return attributes_; }

 private:
  std::vector<std::string> texts_;
  std::vector<XmlAttribute> attributes_;
  bool kept_ = false;
};

// Turns a row's attributes into cells. Rows normally carry their attributes
// in column order, so the next column is tried before the name table.
class RowReader {
 public:
  explicit RowReader(const std::vector<Column>& columns) : columns_(columns), seen_(columns.size(), 0) {
    for (std::size_t i = 0; i < columns.size(); ++i)
      byName_.emplace(columns[i].xmlName, static_cast<int>(i));
  }

  // Fills the cells named by the attributes; others stay as they are.
  bool read(Attributes row, Value* cells, std::size_t rowNumber, std::string* error) {
    ++stamp_;
    std::size_t expect = 0;
    for (const XmlAttribute& a : row) {
      int col = -1;
      if (expect < columns_.size() && columns_[expect].xmlName == a.name) {
        col = static_cast<int>(expect);
      } else {
        const auto it = byName_.find(a.name);
        if (it == byName_.end()) continue;  // not a column: ignored, as ADO does
        col = it->second;
      }
      const auto c = static_cast<std::size_t>(col);
      expect = c + 1;
      const Column& column = columns_[c];
      if (seen_[c] == stamp_)
        return fail(error, "row " + std::to_string(rowNumber) + " gives column " + excerpt(column.def.name) + " twice");
      seen_[c] = stamp_;
      if (!parseCell(column.def.type, a.value, cells[c]))
        return fail(error, "row " + std::to_string(rowNumber) + ", column " + excerpt(column.def.name) + ": " +
                               excerpt(a.value) + " is not a valid " + FieldTypeName(column.def.type));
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
  DataReader(XmlScanner& scanner, DataSet& target, const std::vector<Column>& columns, const Names& names)
      : scanner_(scanner), target_(target), names_(names), rows_(columns) {}

  bool read(std::string* error) {
    for (;;) {
      switch (next(error)) {
        case Token::EndTag:
          return true;  // the data section's own
        case Token::StartTag:
          break;
        default:
          return false;
      }
      const std::string_view name = scanner_.name();
      bool done;
      if (name == names_.row) {
        done = emit({}, scanner_.attributes(), error) && skipContent(error);
      } else if (name == names_.insert) {
        done = readInsert(error);
      } else if (name == names_.update) {
        done = readUpdate(error);
      } else {
        // rs:delete holds rows that are gone; anything else is not ours and
        // ignored, as ADO ignores it.
        done = skipContent(error);
      }
      if (!done) return false;
    }
  }

 private:
  // The next tag; a scanner error or a DOCTYPE becomes the error.
  Token next(std::string* error) {
    const Token t = scanner_.next();
    if (t == Token::Error) notWellFormed(error, scanner_.errorOffset(), scanner_.error());
    else if (t == Token::Doctype || t == Token::End)
      notWellFormed(error, scanner_.tagOffset(), t == Token::End ? "the text ends inside an element" : "a DOCTYPE inside an element");
    return t;
  }

  // After a start tag: its content, unread.
  bool skipContent(std::string* error) {
    if (scanner_.selfClosing() || scanner_.skipElement()) return true;
    return notWellFormed(error, scanner_.errorOffset(), scanner_.error());
  }

  // Calls onRow for each row element directly inside the element just
  // started; everything else inside it is skipped.
  template <class OnRow>
  bool eachChild(std::string* error, OnRow&& onChild) {
    if (scanner_.selfClosing()) return true;
    for (;;) {
      const Token t = next(error);
      if (t == Token::EndTag) return true;
      if (t != Token::StartTag || !onChild(scanner_.name())) return false;
    }
  }

  bool readInsert(std::string* error) {
    return eachChild(error, [&](std::string_view name) {
      if (name == names_.row && !emit({}, scanner_.attributes(), error)) return false;
      return skipContent(error);
    });
  }

  // Pending changes: an original row, then the row with the changed columns
  // only (ADO writes it bare; rs:current is accepted as its wrapper).
  bool readUpdate(std::string* error) {
    original_.drop();
    const bool read = eachChild(error, [&](std::string_view name) {
      if (name == names_.original) {
        if (original_.kept() && !emit(original_.attributes(), {}, error)) return false;
        original_.drop();
        bool first = true;
        return eachChild(error, [&](std::string_view inner) {
          if (inner == names_.row && first) {
            original_.keep(scanner_.attributes());
            first = false;
          }
          return skipContent(error);
        });
      }
      if (name == names_.row) {
        if (!emit(originalRow(), scanner_.attributes(), error)) return false;
        original_.drop();
        return skipContent(error);
      }
      if (name == names_.current) {
        bool first = true;
        const bool ok = eachChild(error, [&](std::string_view inner) {
          if (inner == names_.row && first) {
            first = false;
            if (!emit(originalRow(), scanner_.attributes(), error)) return false;
          }
          return skipContent(error);
        });
        if (!ok) return false;
        if (first && original_.kept() && !emit(original_.attributes(), {}, error)) return false;
        original_.drop();
        return true;
      }
      return skipContent(error);
    });
    return read && (!original_.kept() || emit(original_.attributes(), {}, error));
  }

  Attributes originalRow() const { return original_.kept() ? original_.attributes() : Attributes{}; }

  bool emit(Attributes base, Attributes changes, std::string* error) {
    ++count_;
    bool read = false;
    const bool added = target_.appendRowWith([&](Value* cells) {
      read = rows_.read(base, cells, count_, error) && rows_.read(changes, cells, count_, error);
      return read;
    });
    if (added) return true;
    return read ? fail(error, "row " + std::to_string(count_) + " was refused") : false;
  }

  XmlScanner& scanner_;
  DataSet& target_;
  const Names& names_;
  RowReader rows_;
  KeptRow original_;
  std::size_t count_ = 0;
};

}  // namespace

bool readRows(XmlScanner& scanner, std::size_t rowBound, const std::vector<Column>& columns, const Names& names,
              DataSet& target, std::string* error) {
  if (rowBound > kMaxRecordsetCells / columns.size())
    return fail(error, "the rows would need more than " + std::to_string(kMaxRecordsetCells) + " cells");
  target.reserveRows(rowBound);
  DataReader reader(scanner, target, columns, names);
  return reader.read(error);
}

}  // namespace marlo::recordset_xml
