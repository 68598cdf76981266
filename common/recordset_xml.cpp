/*
 * Reads and writes a recordset persisted as XML: a root <xml> element that declares namespace
 * prefixes, a schema section defining the columns, and a data section whose row elements carry one
 * attribute per non-null cell. Loading parses with pugixml, resolves the prefixes the document
 * really declares, reads the column definitions, then DataReader walks the data section and hands
 * each row element to RowReader. Rows fill a fresh DataSet that is swapped into the target only
 * after every row succeeded, so a failed load leaves the target as it was. Saving builds the text
 * by hand with the fixed prefixes s, dt, rs and z, and the file saver writes a temporary file and
 * renames it over the path. Every failure is a false return plus an optional message, and the
 * public entry points turn exceptions into such failures.
 */
#include "common/recordset_xml.h"

#include <pugixml.hpp>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <new>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "common/dataset.h"

namespace marlo {
namespace {

// The namespace URIs that select the four prefixes; resolveNames compares the first two
// case-insensitively and the last two exactly, and SaveRecordsetXml writes the same four
// literally.
constexpr const char* kSchemaUri = "uuid:BDC6E3F0-6DA3-11d1-A2A3-00AA00C14882";
constexpr const char* kDataTypeUri = "uuid:C2F41010-65B3-11d1-A29F-00AA00C14882";
constexpr const char* kRowsetUri = "urn:schemas-microsoft-com:rowset";
constexpr const char* kRowUri = "#RowsetSchema";

// parse_doctype only so that a DOCTYPE shows up and can be refused; pugixml
// never expands entities either way.
constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_doctype;

// Stores the message only when the caller passed somewhere to put it and always returns false, so
// each error path is a single return statement.
bool fail(std::string* error, std::string message) {
  if (error) *error = std::move(message);
  return false;
}

// A value as an error message may quote it: short, one line, whole characters.
std::string excerpt(std::string_view v) {
  // Counted in bytes, not characters.
  constexpr std::size_t kMax = 40;
  std::string out;
  std::size_t n = v.size();
  if (n > kMax) {
    n = kMax;
    while (n > 0 && (static_cast<unsigned char>(v[n]) & 0xC0) == 0x80) --n;
  }
  // Control bytes become '?' so a quoted value cannot break the message across lines.
  for (std::size_t i = 0; i < n; ++i) out += static_cast<unsigned char>(v[i]) < 0x20 ? '?' : v[i];
  // The ellipsis marks only a value that was cut.
  if (n < v.size()) out += "...";
  return "'" + out + "'";
}

// ---------------------------------------------------------------- types

// dt:type (with rs:dbtype) to our column type. Unknown types are text, as
// ADO reads columns without type information as strings.
FieldType typeOfXml(std::string_view dtType, std::string_view dbType) {
  // Keys are the exact dt:type spellings, so lookups are case-sensitive; "DateTime" is not found
  // and reads as Text.
  static const std::unordered_map<std::string_view, FieldType> kTypes = {
      {"i1", FieldType::Integer},        {"i2", FieldType::Integer},         {"i4", FieldType::Integer},
      {"i8", FieldType::Integer},        {"ui1", FieldType::Integer},        {"ui2", FieldType::Integer},
      {"ui4", FieldType::Integer},       {"ui8", FieldType::Integer},        {"int", FieldType::Integer},
      {"r4", FieldType::Float},          {"r8", FieldType::Float},           {"float", FieldType::Float},
      {"number", FieldType::Float},      {"fixed.14.4", FieldType::Currency}, {"boolean", FieldType::Boolean},
      {"dateTime", FieldType::DateTime}, {"dateTime.tz", FieldType::DateTime}, {"date", FieldType::DateTime},
      {"time", FieldType::DateTime},     {"time.tz", FieldType::DateTime},
  };
  // Checked before the table, which would give Float for "number"; the dbtype match ignores case.
  if (dtType == "number" && EqualsNoCase(dbType, "currency")) return FieldType::Currency;
  const auto it = kTypes.find(dtType);
  // Any type not listed, the empty string included, is Text.
  return it == kTypes.end() ? FieldType::Text : it->second;
}

// The type names the writer falls back to; each one maps back to the same FieldType through
// typeOfXml, with Currency's "number" needing the rs:dbtype 'currency' that appendDatatype adds.
const char* defaultXmlType(FieldType type) {
  switch (type) {
    case FieldType::Integer: return "int";
    case FieldType::Float: return "float";
    case FieldType::Currency: return "number";
    case FieldType::Boolean: return "boolean";
    case FieldType::Text: return "string";
    case FieldType::DateTime: return "dateTime";
  }
  // Reached only by a value outside the enumerators.
  return "string";
}

// ---------------------------------------------------------------- reading

// Qualified names under the prefixes the document declares for ADO's four
// namespaces (ADO itself always uses s, dt, rs and z).
struct Names {
  // Each field holds a whole qualified name such as "s:ElementType", built once so element lookups
  // compare complete strings.
  std::string schema, elementType, attributeType, attribute, datatype;
  std::string data, insert, update, remove, original, current, row;
  std::string rsName, rsLong, rsDbType, dtType, dtMaxLength;
};

// Starts from the conventional prefixes, so a document that declares none is still read with s,
// dt, rs and z; only xmlns: attributes on the root count, and a later declaration of the same URI
// wins.
Names resolveNames(pugi::xml_node root) {
  std::string s = "s", dt = "dt", rs = "rs", z = "z";
  for (pugi::xml_attribute a : root.attributes()) {
    const std::string_view name = a.name();
    // A plain xmlns default-namespace declaration has no colon and is skipped, so unprefixed
    // elements never match these names.
    if (name.substr(0, 6) != "xmlns:") continue;
    const std::string prefix(name.substr(6));
    const std::string_view uri = a.value();
    if (EqualsNoCase(uri, kSchemaUri)) s = prefix;
    else if (EqualsNoCase(uri, kDataTypeUri)) dt = prefix;
    else if (uri == kRowsetUri) rs = prefix;
    else if (uri == kRowUri) z = prefix;
  }
  Names n;
  n.schema = s + ":Schema";
  n.elementType = s + ":ElementType";
  n.attributeType = s + ":AttributeType";
  n.attribute = s + ":attribute";
  n.datatype = s + ":datatype";
  n.data = rs + ":data";
  n.insert = rs + ":insert";
  n.update = rs + ":update";
  n.remove = rs + ":delete";
  n.original = rs + ":original";
  n.current = rs + ":current";
  n.row = z + ":";  // completed with the element type's name
  n.rsName = rs + ":name";
  n.rsLong = rs + ":long";
  n.rsDbType = rs + ":dbtype";
  n.dtType = dt + ":type";
  n.dtMaxLength = dt + ":maxLength";
  return n;
}

// xmlName is what rows use as attribute name; def.name is the real column name, which differs when
// rs:name is present.
struct Column {
  std::string xmlName;  // the attribute name rows use
  FieldDef def;
};

bool readColumn(pugi::xml_node node, const Names& names, Column& out, std::string* error) {
  out.xmlName = node.attribute("name").value();
  // The attribute name is what rows are matched by, so an empty one could never be used.
  if (out.xmlName.empty()) return fail(error, "a column definition has no name");
  const pugi::xml_attribute realName = node.attribute(names.rsName.c_str());
  // rs:name, when present, wins even over a valid attribute name; an rs:name that is present but
  // empty is refused below.
  out.def.name = realName ? realName.value() : out.xmlName;
  if (out.def.name.empty()) return fail(error, "column " + excerpt(out.xmlName) + " has an empty rs:name");
  // The type sits on a s:datatype child, or (in hand-written schemas) on the
  // column itself.
  pugi::xml_node type = node.child(names.datatype.c_str());
  if (!type) type = node;
  // The dt:type text is kept so the writer can write the same type name back.
  out.def.xmlType = type.attribute(names.dtType.c_str()).value();
  out.def.type = typeOfXml(out.def.xmlType, type.attribute(names.rsDbType.c_str()).value());
  // Width 0 means unlimited; only bounded text columns get a width.
  out.def.width = 0;
  // as_bool of an absent rs:long is false, so the length is honoured unless the column says it is
  // long.
  if (out.def.type == FieldType::Text && !type.attribute(names.rsLong.c_str()).as_bool()) {
    if (const pugi::xml_attribute len = type.attribute(names.dtMaxLength.c_str())) {
      const std::string_view text = len.value();
      int width = 0;
      // from_chars accepts only plain decimal digits with an optional minus: "255" gives 255,
      // while " 255", "+255", "255x" or a value beyond int fail.
      const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), width);
      if (ec != std::errc{} || end != text.data() + text.size() || width < 0)
        return fail(error, "column " + excerpt(out.def.name) + ": dt:maxLength " + excerpt(text) +
                               " is not a length");
      // ADO's "unlimited" text is 2^31-1 (or 2^30-1) characters long.
      out.def.width = width >= (1 << 30) - 1 ? 0 : width;
    }
  }
  return true;
}

// Only the first element type is read; columns come from its s:AttributeType children or from
// s:attribute references to definitions beside it.
bool readSchema(pugi::xml_node schema, const Names& names, std::vector<Column>& columns, std::string& rowName,
                std::string* error) {
  const pugi::xml_node element = schema.child(names.elementType.c_str());
  if (!element) return fail(error, "the schema has no " + names.elementType);
  const std::string_view elementName = element.attribute("name").value();
  // An element type without a name gives the row element name "row".
  rowName = std::string(elementName.empty() ? "row" : elementName);
  for (pugi::xml_node n = element.first_child(); n; n = n.next_sibling()) {
    pugi::xml_node def;
    if (names.attributeType == n.name()) {
      def = n;
    } else if (names.attribute == n.name()) {
      // A reference to a column defined beside the element type.
      const char* ref = n.attribute("type").value();
      // The referenced definition must be a direct child of the schema; a definition inside
      // another element type is not found.
      def = schema.find_child_by_attribute(names.attributeType.c_str(), "name", ref);
      if (!def) return fail(error, "column " + excerpt(ref) + " is referenced but not defined");
    } else {
      continue;  // s:extends and whatever else ADO may add
    }
    // Checked before each column is added, so the vector never grows past the cap.
    if (columns.size() >= kMaxRecordsetColumns)
      return fail(error, "more than " + std::to_string(kMaxRecordsetColumns) + " columns");
    Column c;
    if (!readColumn(def, names, c, error)) return false;
    columns.push_back(std::move(c));
  }
  if (columns.empty()) return fail(error, "the schema defines no columns");
  // Runs after the loop so the string_views point into column strings that no longer move.
  std::unordered_set<std::string_view> xmlNames;
  for (std::size_t i = 0; i < columns.size(); ++i) {
    // Attribute names must differ exactly; real names must differ ignoring case, so "Id" and "ID"
    // under distinct attribute names still fail. The quadratic scan is bounded by the column cap.
    bool twice = !xmlNames.insert(columns[i].xmlName).second;
    for (std::size_t j = 0; j < i && !twice; ++j) twice = EqualsNoCase(columns[i].def.name, columns[j].def.name);
    if (twice) return fail(error, "column " + excerpt(columns[i].def.name) + " is defined twice");
  }
  return true;
}

// Non-date columns go to ParseValueInto; date columns try a full ISO date-time first and a bare
// clock time second, and fail only if neither reads.
bool parseCell(FieldType type, std::string_view text, Value& out) {
  if (type != FieldType::DateTime) return ParseValueInto(text, type, out);
  // dateTime.tz carries a zone, time columns a bare clock time.
  if (auto d = DateTime::fromIso(text)) {
    out = *d;
    return true;
  }
  if (auto t = DateTime::parseTime(text)) {
    out = *t;
    return true;
  }
  return false;
}

// pugixml names are NUL-terminated: compare without measuring them first.
bool sameName(std::string_view expected, const char* name) {
  for (const char c : expected)
    if (*name++ != c) return false;
  return *name == '\0';
}

// Turns z:row elements into cells. Rows normally carry their attributes in
// column order, so the next column is tried before the name table.
class RowReader {
 public:
  // seen_ holds one stamp per column; byName_ keys view the columns' own strings, so the column
  // vector must outlive the reader unchanged.
  explicit RowReader(const std::vector<Column>& columns) : columns_(columns), seen_(columns.size(), 0) {
    for (std::size_t i = 0; i < columns.size(); ++i)
      byName_.emplace(columns[i].xmlName, static_cast<int>(i));
  }

  // Fills the cells named by the element's attributes; others stay as they are.
  bool read(pugi::xml_node row, std::vector<Value>& cells, std::size_t rowNumber, std::string* error) {
    // A fresh stamp per call means seen_ never needs clearing: a column counts as given only if
    // its stamp equals the current one. Because emit calls read once for the original row and once
    // for the changes, a change may overwrite a column the original already set.
    ++stamp_;
    std::size_t expect = 0;
    for (pugi::xml_attribute a = row.first_attribute(); a; a = a.next_attribute()) {
      const char* name = a.name();
      int col = -1;
      // With attributes a, b, c in column order each one matches the expected slot and no hash
      // lookup happens.
      if (expect < columns_.size() && sameName(columns_[expect].xmlName, name)) {
        col = static_cast<int>(expect);
      } else {
        const auto it = byName_.find(std::string_view(name));
        if (it == byName_.end()) continue;  // not a column: ignored, as ADO does
        col = it->second;
      }
      const auto c = static_cast<std::size_t>(col);
      // The next guess follows whichever column matched, so after one out-of-order attribute the
      // fast path resumes.
      expect = c + 1;
      const Column& column = columns_[c];
      if (seen_[c] == stamp_)
        return fail(error, "row " + std::to_string(rowNumber) + " gives column " + excerpt(column.def.name) + " twice");
      seen_[c] = stamp_;
      const std::string_view text = a.value();
      // Overwrites the cell in place; cells must hold one entry per column.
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

// Turns the data section into rows of target_, numbering rows in the order they are emitted for
// error messages.
class DataReader {
 public:
  DataReader(DataSet& target, const std::vector<Column>& columns, const Names& names, std::string rowName)
      : target_(target), columns_(columns), names_(names), rowName_(std::move(rowName)), rows_(columns) {}

  bool read(pugi::xml_node data, std::string* error) {
    // Counted before any cell exists, so that a refused document costs nothing.
    const std::size_t bound = rowBound(data);
    // Dividing instead of multiplying cannot overflow, and readSchema guarantees at least one
    // column; with 4 columns, at most kMaxRecordsetCells / 4 rows pass.
    if (bound > kMaxRecordsetCells / columns_.size())
      return fail(error, "the rows would need more than " + std::to_string(kMaxRecordsetCells) + " cells");
    target_.reserveRows(bound);
    for (pugi::xml_node n = data.first_child(); n; n = n.next_sibling()) {
      // Text and other non-element nodes between rows are skipped.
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
        // A second original without changes in between emits the first one unchanged.
        if (original && !emit(original, {}, error)) return false;
        original = n.child(rowName_.c_str());
      } else if (rowName_ == n.name() || names_.current == n.name()) {
        const pugi::xml_node current = rowName_ == n.name() ? n : n.child(rowName_.c_str());
        // A current with no original and no row of its own emits nothing.
        if ((original || current) && !emit(original, current, error)) return false;
        original = {};
      }
    }
    // A trailing original without changes is emitted unchanged.
    return !original || emit(original, {}, error);
  }

  bool emit(pugi::xml_node base, pugi::xml_node changes, std::string* error) {
    // count_ is 1-based and also counts rows that end up failing, so messages name the row where
    // the failure happened.
    ++count_;
    // Cells start default-constructed; a column no attribute names keeps that value.
    std::vector<Value> cells(columns_.size());
    // The original row is read first so the changed columns overwrite it.
    if (base && !rows_.read(base, cells, count_, error)) return false;
    if (changes && !rows_.read(changes, cells, count_, error)) return false;
    if (!target_.appendRow(std::move(cells))) return fail(error, "row " + std::to_string(count_) + " was refused");
    return true;
  }

  // References to the columns and names owned by load; the reader must not outlive that call.
  DataSet& target_;
  const std::vector<Column>& columns_;
  const Names& names_;
  std::string rowName_;
  RowReader rows_;
  std::size_t count_ = 0;
};

bool load(DataSet& target, std::string_view document, std::string* error) {
  // The size limit is checked before parsing so an oversized buffer never reaches pugixml.
  if (document.size() > kMaxRecordsetDocument)
    return fail(error, "the document is " + std::to_string(document.size()) + " bytes, more than the " +
                           std::to_string(kMaxRecordsetDocument) + " accepted");
  if (document.empty()) return fail(error, "the document is empty");
  pugi::xml_document doc;
  // encoding_auto lets pugixml detect the encoding from a byte order mark or declaration.
  const pugi::xml_parse_result parsed =
      doc.load_buffer(document.data(), document.size(), kParseOptions, pugi::encoding_auto);
  if (!parsed)
    return fail(error, std::string("not well-formed XML at byte ") + std::to_string(parsed.offset) + ": " +
                           parsed.description());
  // A DOCTYPE can only appear among the document's top-level children, so checking those is
  // enough.
  for (pugi::xml_node n : doc.children())
    if (n.type() == pugi::node_doctype) return fail(error, "documents with a DOCTYPE are not accepted");
  const pugi::xml_node root = doc.document_element();
  // A document without an element yields an empty name and fails here with "<>".
  if (std::strcmp(root.name(), "xml") != 0)
    return fail(error, std::string("not a persisted recordset: the root element is <") + root.name() + ">");
  // Not const because the row name is appended once the schema has been read.
  Names names = resolveNames(root);

  const pugi::xml_node schema = root.child(names.schema.c_str());
  if (!schema) return fail(error, "the document has no " + names.schema + " section");
  std::vector<Column> columns;
  std::string rowName;
  if (!readSchema(schema, names, columns, rowName, error)) return false;
  // "z:" plus "row" gives "z:row".
  names.row += rowName;

  const pugi::xml_node data = root.child(names.data.c_str());
  if (!data) return fail(error, "the document has no " + names.data + " section");

  // The rows go into a separate DataSet so any failure below leaves target untouched.
  DataSet fresh;
  std::vector<FieldDef> defs;
  defs.reserve(columns.size());
  for (const Column& c : columns) defs.push_back(c.def);
  if (!fresh.setFields(std::move(defs)) || !fresh.open()) return fail(error, "the columns were refused");
  DataReader reader(fresh, columns, names, names.row);
  if (!reader.read(data, error)) return false;
  fresh.first();
  // The swap happens only after every row was accepted.
  target.swapContent(fresh);
  return true;
}

// ---------------------------------------------------------------- writing

bool isXmlName(std::string_view n) {
  // Names starting with "xml" in any case are reserved in XML and refused.
  if (n.empty() || (n.size() >= 3 && EqualsNoCase(n.substr(0, 3), "xml"))) return false;
  for (std::size_t i = 0; i < n.size(); ++i) {
    const auto c = static_cast<unsigned char>(n[i]);
    // The first byte must be an ASCII letter, underscore or any byte from 0x80; digits, '-' and
    // '.' are allowed only after it. A colon is refused, so a column name never looks prefixed.
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c >= 0x80;
    const bool other = (c >= '0' && c <= '9') || c == '-' || c == '.';
    if (!letter && !(i > 0 && other)) return false;
  }
  return true;
}

// Attribute names for the columns: the real name where XML allows it, else
// "c<number>" (rs:name then carries the real name).
std::vector<std::string> xmlNamesFor(const std::vector<FieldDef>& fields) {
  // The first pass reserves every valid real name so a generated name cannot collide with one;
  // with fields "c1" and "a b", "a b" becomes c2 because c1 is taken.
  std::vector<std::string> out(fields.size());
  std::unordered_set<std::string> used;
  for (std::size_t i = 0; i < fields.size(); ++i)
    if (isXmlName(fields[i].name)) used.insert(out[i] = fields[i].name);
  // The counter is shared by all columns, so generated numbers only grow.
  std::size_t next = 1;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (!out[i].empty()) continue;
    do {
      out[i].assign(1, 'c');
      out[i] += std::to_string(next++);
    } while (used.count(out[i]) != 0);
    used.insert(out[i]);
  }
  return out;
}

// Attribute text: markup characters and every control character as
// references, so values keep their tabs and line breaks; NUL cannot be said
// in XML at all and is dropped.
void appendEscaped(std::string& out, std::string_view text) {
  // run marks the start of the stretch still to copy, so unchanged text is appended in one piece.
  std::size_t run = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    const char* rep = nullptr;
    char buf[8];
    switch (c) {
      case '&': rep = "&amp;"; break;
      case '<': rep = "&lt;"; break;
      case '>': rep = "&gt;"; break;
      case '\'': rep = "&apos;"; break;
      case '"': rep = "&quot;"; break;
      default:
        // Bytes from 0x20 up, UTF-8 bytes included, stay in the current run.
        if (c >= 0x20) continue;
        if (c == 0) {
          rep = "";
        } else {
          // A tab 0x09 becomes "&#x9;"; the longest reference, "&#x1F;", fits the 8-byte buffer
          // with its NUL.
          std::snprintf(buf, sizeof buf, "&#x%X;", static_cast<unsigned>(c));
          rep = buf;
        }
    }
    out.append(text.data() + run, i - run);
    out += rep;
    run = i + 1;
  }
  out.append(text.data() + run, text.size() - run);
}

void appendCell(std::string& out, const Value& v) {
  char buf[64];
  // Selects by the variant's alternative index; index 0 and any other index write nothing, and the
  // writer skips nulls before calling.
  switch (v.index()) {
    case 1: out.append(buf, std::to_chars(buf, buf + sizeof buf, std::get<std::int64_t>(v)).ptr); break;
    case 2: out.append(buf, std::to_chars(buf, buf + sizeof buf, std::get<double>(v)).ptr); break;  // shortest exact
    case 3: out += std::get<Currency>(v).toString(); break;
    // The capitalised spelling is what the cell is written with.
    case 4: out += std::get<bool>(v) ? "True" : "False"; break;
    // Only strings are escaped; the other alternatives are written as their formatted text.
    case 5: appendEscaped(out, std::get<std::string>(v)); break;
    case 6: out += std::get<DateTime>(v).toIso(); break;
    default: break;
  }
}

// The s:datatype element as ADO writes it for the column's type. A type name
// kept from reading is written back when it still reads as the same type.
void appendDatatype(std::string& out, const FieldDef& f) {
  std::string type = f.xmlType;
  // A kept "number" needs rs:dbtype 'currency' to read back as Currency and 'numeric' for Float.
  const char* dbType = f.type == FieldType::Currency && type == "number" ? "currency"
                       : f.type == FieldType::Float && type == "number" ? "numeric"
                                                                          : "";
  // A kept name is replaced when it reads back as another type: an Integer column kept as "r8"
  // reads as Float and is written as "int".
  if (type.empty() || typeOfXml(type, dbType) != f.type) {
    type = defaultXmlType(f.type);
    dbType = f.type == FieldType::Currency ? "currency" : "";
  }
  out += "\t\t\t<s:datatype dt:type='";
  // Escaped because a kept type name comes from the document that was read.
  appendEscaped(out, type);
  out += '\'';
  if (*dbType) out += std::string(" rs:dbtype='") + dbType + "'";
  switch (f.type) {
    case FieldType::Integer: {
      // The integer width decides the size and precision written; "int", "i4" and unknown names
      // fall to four bytes.
      const bool wide = type == "i8" || type == "ui8";
      const bool narrow = type == "i1" || type == "ui1";
      const bool small = type == "i2" || type == "ui2";
      out += wide ? " dt:maxLength='8' rs:precision='19'"
             : narrow ? " dt:maxLength='1' rs:precision='3'"
             : small ? " dt:maxLength='2' rs:precision='5'"
                     : " dt:maxLength='4' rs:precision='10'";
      out += " rs:fixedlength='true'";
      break;
    }
    case FieldType::Float:
      out += type == "r4" ? " dt:maxLength='4' rs:precision='7'" : " dt:maxLength='8' rs:precision='15'";
      out += " rs:fixedlength='true'";
      break;
    case FieldType::Currency: out += " dt:maxLength='8' rs:precision='19' rs:fixedlength='true'"; break;
    case FieldType::Boolean: out += " dt:maxLength='2' rs:fixedlength='true'"; break;
    case FieldType::Text:
      // Width 0 is written as the unlimited marker with rs:long, which readColumn reads back as
      // width 0.
      if (f.width > 0)
        out += " dt:maxLength='" + std::to_string(f.width) + "'";
      else
        out += " dt:maxLength='2147483647' rs:long='true'";
      break;
    case FieldType::DateTime: out += " dt:maxLength='16' rs:fixedlength='true'"; break;
  }
  out += "/>\n";
}

}  // namespace

// Returns the option set load parses with, DOCTYPE reporting included.
unsigned RecordsetXmlParseOptions() { return kParseOptions; }

bool LoadRecordsetXml(DataSet& target, std::string_view document, std::string* error) {
  // Exceptions become false with a message; since load swaps content only at its end, the target
  // keeps its old content on any failure.
  try {
    return load(target, document, error);
  } catch (const std::bad_alloc&) {
    return fail(error, "out of memory reading the recordset");
  } catch (const std::exception& e) {
    return fail(error, std::string("reading the recordset failed: ") + e.what());
  } catch (...) {
    return fail(error, "reading the recordset failed");
  }
}

bool LoadRecordsetXmlFile(DataSet& target, const std::string& path, std::string* error) {
  try {
    std::error_code ec;
    // Asking the file system first refuses an oversized file without reading it; load checks the
    // size again on the bytes.
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) return fail(error, "cannot read " + path + ": " + ec.message());
    if (size > kMaxRecordsetDocument)
      return fail(error, path + " is " + std::to_string(size) + " bytes, more than the " +
                             std::to_string(kMaxRecordsetDocument) + " accepted");
    std::ifstream in(path, std::ios::binary);
    // errno after a failed open names the reason the library reported.
    if (!in) return fail(error, "cannot open " + path + ": " + std::strerror(errno));
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return fail(error, "cannot read " + path);
    std::string why;
    // The inner message is prefixed with the path so the caller sees which file failed.
    if (!LoadRecordsetXml(target, bytes, &why)) return fail(error, path + ": " + why);
    return true;
  } catch (...) {
    return fail(error, "cannot read " + path);
  }
}

std::string SaveRecordsetXml(const DataSet& source) {
  const auto& fields = source.fields();
  const auto names = xmlNamesFor(fields);
  std::string out;
  // A growth estimate of 1024 bytes plus 200 per column and 16 per cell: 10 columns and 1000
  // records reserve 1024 + 2000 + 160000 bytes.
  out.reserve(1024 + fields.size() * 200 + static_cast<std::size_t>(source.recordCount()) * fields.size() * 16);
  // The prefixes are fixed here; the reader resolves whatever the root declares, so these files
  // read back.
  out +=
      "<xml xmlns:s='uuid:BDC6E3F0-6DA3-11d1-A2A3-00AA00C14882'\n"
      "\txmlns:dt='uuid:C2F41010-65B3-11d1-A29F-00AA00C14882'\n"
      "\txmlns:rs='urn:schemas-microsoft-com:rowset'\n"
      "\txmlns:z='#RowsetSchema'>\n"
      "<s:Schema id='RowsetSchema'>\n"
      "\t<s:ElementType name='row' content='eltOnly' rs:updatable='true'>\n";
  for (std::size_t i = 0; i < fields.size(); ++i) {
    out += "\t\t<s:AttributeType name='";
    out += names[i];
    out += '\'';
    // rs:name is written only when the attribute name is a generated one.
    if (names[i] != fields[i].name) {
      out += " rs:name='";
      appendEscaped(out, fields[i].name);
      out += '\'';
    }
    // Columns are numbered from 1 in field order.
    out += " rs:number='" + std::to_string(i + 1) + "' rs:nullable='true' rs:writeunknown='true'>\n";
    appendDatatype(out, fields[i]);
    out += "\t\t</s:AttributeType>\n";
  }
  out +=
      "\t\t<s:extends type='rs:rowbase'/>\n"
      "\t</s:ElementType>\n"
      "</s:Schema>\n"
      "<rs:data>\n";
  for (int r = 0, n = source.recordCount(); r < n; ++r) {
    out += "\t<z:row";
    for (std::size_t f = 0; f < fields.size(); ++f) {
      const Value& v = source.cell(r, static_cast<int>(f));
      if (IsNull(v)) continue;  // an absent attribute is NULL
      out += ' ';
      out += names[f];
      out += "='";
      // Attributes are single-quoted, which appendEscaped covers by writing quotes as references.
      appendCell(out, v);
      out += '\'';
    }
    out += "/>\n";
  }
  out += "</rs:data>\n</xml>\n";
  return out;
}

// Writes to path plus ".tmp" and renames it over path, so path is replaced only by complete text.
bool SaveRecordsetXmlFile(const DataSet& source, const std::string& path, std::string* error) {
  try {
    const std::string text = SaveRecordsetXml(source);
    const std::string temp = path + ".tmp";
    {
      std::ofstream out(temp, std::ios::binary | std::ios::trunc);
      if (!out) return fail(error, "cannot write " + temp + ": " + std::strerror(errno));
      out.write(text.data(), static_cast<std::streamsize>(text.size()));
      // Flushing before the state check surfaces buffered write errors while the temporary file
      // can still be removed.
      out.flush();
      if (!out) {
        std::remove(temp.c_str());
        return fail(error, "cannot write " + temp);
      }
    }
    std::error_code ec;
    // Runs after the stream's scope closed the temporary file; std::filesystem::rename replaces an
    // existing file at path.
    std::filesystem::rename(temp, path, ec);
    if (ec) {
      // The temporary file is removed so a failed replace leaves only the old file behind.
      std::remove(temp.c_str());
      return fail(error, "cannot replace " + path + ": " + ec.message());
    }
    return true;
  } catch (...) {
    return fail(error, "cannot write " + path);
  }
}

}  // namespace marlo
