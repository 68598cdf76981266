// The schema section of a persisted recordset: the namespace prefixes the
// document uses and the typed columns its rows carry.
#pragma once

#include <pugixml.hpp>

#include <string>
#include <vector>

#include "common/dataset.h"
#include "common/xml_scanner.h"

namespace marlo::recordset_xml {

// Qualified names under the prefixes the document declares for ADO's four
// namespaces (ADO itself always uses s, dt, rs and z).
struct Names {
  std::string schema, elementType, attributeType, attribute, datatype;
  std::string data, insert, update, remove, original, current, row;
  std::string rsName, rsLong, rsDbType, dtType, dtMaxLength;
};

// From the document element's attributes (its xmlns: declarations).
Names resolveNames(const std::vector<XmlAttribute>& rootAttributes);

struct Column {
  std::string xmlName;  // the attribute name rows use
  FieldDef def;
};

// The columns of the schema's element type, in order, and the name of the
// element type (the row element's local name). False with an error when a
// column is unnamed, undefined, defined twice or there is none.
bool readSchema(pugi::xml_node schema, const Names& names, std::vector<Column>& columns, std::string& rowName,
                std::string* error);

}  // namespace marlo::recordset_xml
