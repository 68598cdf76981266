// The data section of a persisted recordset: z:row elements, pending inserts
// and updates, turned into rows of a DataSet.
#pragma once

#include <pugixml.hpp>

#include <string>
#include <vector>

#include "common/dataset.h"
#include "common/recordset_xml_schema.h"

namespace marlo::recordset_xml {

// Appends the rows of the data section to target, whose fields are the
// columns'; names.row is the qualified row element name. False with an error
// at the first value that is not of its column's type.
bool readRows(pugi::xml_node data, const std::vector<Column>& columns, const Names& names, DataSet& target,
              std::string* error);

}  // namespace marlo::recordset_xml
