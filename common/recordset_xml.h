// Lists travel as ADO persisted recordsets in ADO's XML format (what
// Recordset.Save with adPersistXML writes): a schema of typed columns, then one
// z:row element per row with a column per attribute; an absent attribute is
// NULL. This reads such a document into a DataSet and writes one back.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace marlo {

class DataSet;

// Larger documents are refused unread: no list the server sends comes close.
inline constexpr std::size_t kMaxRecordsetDocument = 64u << 20;
// Rows x columns a document may fill, so a small document of empty rows
// cannot claim gigabytes.
inline constexpr std::size_t kMaxRecordsetCells = 4u << 20;
inline constexpr std::size_t kMaxRecordsetColumns = 1024;

// All or nothing: the document is read into a fresh table that replaces the
// target's structure, rows, sort and filter only when the whole document was
// good. Otherwise the target is untouched, the error says what was wrong and
// the result is false. Never throws.
bool LoadRecordsetXml(DataSet& target, std::string_view document, std::string* error = nullptr);
bool LoadRecordsetXmlFile(DataSet& target, const std::string& path, std::string* error = nullptr);

// The visible rows, in their current order, as UTF-8. Columns whose names
// cannot be XML attribute names are written under a stand-in name with
// rs:name carrying the real one, as ADO does.
std::string SaveRecordsetXml(const DataSet& source);
// Writes a temporary file beside the target and renames it over, so a failed
// save leaves the old file whole.
bool SaveRecordsetXmlFile(const DataSet& source, const std::string& path, std::string* error = nullptr);

// The pugixml parse options the reader uses (for comparisons in benchmarks).
unsigned RecordsetXmlParseOptions();

}  // namespace marlo
