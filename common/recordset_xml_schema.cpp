/*
 * Turns the schema section of a persisted recordset, already parsed by pugixml, into one Column
 * per column definition. resolveNames first matches the root's xmlns declarations to the known
 * namespace URIs, and every element and attribute name the schema and row readers look for is
 * built from those prefixes. readSchema then walks the element type's children in order, and
 * readColumn takes each definition's names, type and text width.
 */
#include "common/recordset_xml_schema.h"

#include <charconv>
#include <unordered_set>

#include "common/recordset_xml.h"
#include "common/recordset_xml_errors.h"
#include "common/recordset_xml_types.h"

namespace marlo::recordset_xml {
namespace {

// The two uuid URIs are compared without case, the rowset and row URIs exactly.
constexpr const char* kSchemaUri = "uuid:BDC6E3F0-6DA3-11d1-A2A3-00AA00C14882";
constexpr const char* kDataTypeUri = "uuid:C2F41010-65B3-11d1-A29F-00AA00C14882";
constexpr const char* kRowsetUri = "urn:schemas-microsoft-com:rowset";
constexpr const char* kRowUri = "#RowsetSchema";

bool readColumn(pugi::xml_node node, const Names& names, Column& out, std::string* error) {
  out.xmlName = node.attribute("name").value();
  if (out.xmlName.empty()) return fail(error, "a column definition has no name");
  const pugi::xml_attribute realName = node.attribute(names.rsName.c_str());
  // When rs:name is absent, the real name is the XML name itself.
  out.def.name = realName ? realName.value() : out.xmlName;
  if (out.def.name.empty()) return fail(error, "column " + excerpt(out.xmlName) + " has an empty rs:name");
  // The type sits on a s:datatype child, or (in hand-written schemas) on the
  // column itself.
  pugi::xml_node type = node.child(names.datatype.c_str());
  if (!type) type = node;
  out.def.xmlType = type.attribute(names.dtType.c_str()).value();
  out.def.type = typeOfXml(out.def.xmlType, type.attribute(names.rsDbType.c_str()).value());
  out.def.width = 0;
  // Width 0 means unbounded: rs:long text, other types, text without dt:maxLength and lengths from
  // 2^30-1 up all keep 0.
  if (out.def.type == FieldType::Text && !type.attribute(names.rsLong.c_str()).as_bool()) {
    if (const pugi::xml_attribute len = type.attribute(names.dtMaxLength.c_str())) {
      const std::string_view text = len.value();
      int width = 0;
      const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), width);
      // The whole value must be a non-negative decimal, so "12a", "-1" or an overflowing number is
      // refused.
      if (ec != std::errc{} || end != text.data() + text.size() || width < 0)
        return fail(error, "column " + excerpt(out.def.name) + ": dt:maxLength " + excerpt(text) +
                               " is not a length");
      // ADO's "unlimited" text is 2^31-1 (or 2^30-1) characters long.
      out.def.width = width >= (1 << 30) - 1 ? 0 : width;
    }
  }
  return true;
}

}  // namespace

Names resolveNames(const std::vector<XmlAttribute>& rootAttributes) {
  // Without xmlns declarations the prefixes ADO writes are assumed: s, dt, rs and z.
  std::string s = "s", dt = "dt", rs = "rs", z = "z";
  for (const XmlAttribute& a : rootAttributes) {
    const std::string_view name = a.name;
    // A default xmlns= declaration is ignored; if two prefixes name one URI, the later one wins.
    if (name.substr(0, 6) != "xmlns:") continue;
    const std::string prefix(name.substr(6));
    const std::string_view uri = a.value;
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

bool readSchema(pugi::xml_node schema, const Names& names, std::vector<Column>& columns, std::string& rowName,
                std::string* error) {
  const pugi::xml_node element = schema.child(names.elementType.c_str());
  if (!element) return fail(error, "the schema has no " + names.elementType);
  const std::string_view elementName = element.attribute("name").value();
  // An unnamed element type gives rows named row, so with prefix z they are read as z:row.
  rowName = std::string(elementName.empty() ? "row" : elementName);
  for (pugi::xml_node n = element.first_child(); n; n = n.next_sibling()) {
    pugi::xml_node def;
    // Document order fixes field order; s:attribute takes the s:AttributeType among the schema's
    // direct children whose name matches its type.
    if (names.attributeType == n.name()) {
      def = n;
    } else if (names.attribute == n.name()) {
      // A reference to a column defined beside the element type.
      const char* ref = n.attribute("type").value();
      def = schema.find_child_by_attribute(names.attributeType.c_str(), "name", ref);
      if (!def) return fail(error, "column " + excerpt(ref) + " is referenced but not defined");
    } else {
      continue;  // s:extends and whatever else ADO may add
    }
    if (columns.size() >= kMaxRecordsetColumns)
      return fail(error, "more than " + std::to_string(kMaxRecordsetColumns) + " columns");
    Column c;
    if (!readColumn(def, names, c, error)) return false;
    columns.push_back(std::move(c));
  }
  if (columns.empty()) return fail(error, "the schema defines no columns");
  std::unordered_set<std::string_view> xmlNames;
  // XML names must differ exactly, real names regardless of case: columns Id and ID are refused
  // although their XML names differ.
  for (std::size_t i = 0; i < columns.size(); ++i) {
    bool twice = !xmlNames.insert(columns[i].xmlName).second;
    for (std::size_t j = 0; j < i && !twice; ++j) twice = EqualsNoCase(columns[i].def.name, columns[j].def.name);
    if (twice) return fail(error, "column " + excerpt(columns[i].def.name) + " is defined twice");
  }
  return true;
}

}  // namespace marlo::recordset_xml
