/*
 * Maps between ADO's dt:type names and FieldType in both directions. typeOfXml reads a column's
 * declared type through a fixed table, and defaultXmlType picks the name the writer falls back on
 * when a column has no usable name of its own.
 */
#include "common/recordset_xml_types.h"

#include <unordered_map>

namespace marlo::recordset_xml {

FieldType typeOfXml(std::string_view dtType, std::string_view dbType) {
  static const std::unordered_map<std::string_view, FieldType> kTypes = {
      {"i1", FieldType::Integer},        {"i2", FieldType::Integer},         {"i4", FieldType::Integer},
      {"i8", FieldType::Integer},        {"ui1", FieldType::Integer},        {"ui2", FieldType::Integer},
      {"ui4", FieldType::Integer},       {"ui8", FieldType::Integer},        {"int", FieldType::Integer},
      {"r4", FieldType::Float},          {"r8", FieldType::Float},           {"float", FieldType::Float},
      {"number", FieldType::Float},      {"fixed.14.4", FieldType::Currency}, {"boolean", FieldType::Boolean},
      {"dateTime", FieldType::DateTime}, {"dateTime.tz", FieldType::DateTime}, {"date", FieldType::DateTime},
      {"time", FieldType::DateTime},     {"time.tz", FieldType::DateTime},
  };
  // "number" is the one name whose type depends on rs:dbtype. ("number", "currency") gives
  // Currency, while ("number", "numeric") or any other dbtype falls through to the table's Float.
  if (dtType == "number" && EqualsNoCase(dbType, "currency")) return FieldType::Currency;
  const auto it = kTypes.find(dtType);
  return it == kTypes.end() ? FieldType::Text : it->second;
}

const char* defaultXmlType(FieldType type) {
  switch (type) {
    case FieldType::Integer: return "int";
    case FieldType::Float: return "float";
    case FieldType::Currency: return "number";
    case FieldType::Boolean: return "boolean";
    case FieldType::Text: return "string";
    case FieldType::DateTime: return "dateTime";
  }
  // Reached only for a value outside the six enumerators the switch lists.
  return "string";
}

}  // namespace marlo::recordset_xml
