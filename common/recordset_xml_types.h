// Column types as ADO's XML names them (dt:type, with rs:dbtype).
#pragma once

#include <string_view>

#include "common/dataset.h"

namespace marlo::recordset_xml {

// dt:type (with rs:dbtype) to our column type. Unknown types are text, as
// ADO reads columns without type information as strings.
FieldType typeOfXml(std::string_view dtType, std::string_view dbType);

// The dt:type written for a column that was not read with one of its own.
const char* defaultXmlType(FieldType type);

}  // namespace marlo::recordset_xml
