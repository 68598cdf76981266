// The data section of a persisted recordset: z:row elements, pending inserts
// and updates, turned into rows of a DataSet as the scanner reads them.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "common/dataset.h"
#include "common/recordset_xml_schema.h"
#include "common/xml_scanner.h"

namespace marlo::recordset_xml {

// Reads on from the data section's start tag (just read, not self-closing)
// to its end tag, appending the rows to target, whose fields are the
// columns'; names.row is the qualified row element name. rowBound is at
// least the number of rows the section holds. False with an error at the
// first value that is not of its column's type or markup that is not well
// formed.
bool readRows(XmlScanner& scanner, std::size_t rowBound, const std::vector<Column>& columns, const Names& names,
              DataSet& target, std::string* error);

}  // namespace marlo::recordset_xml
