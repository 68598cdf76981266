// The texts a record grid shows: numbers through a display format such as
// "0.00" or "合计：0.00", key lists, the footer sum and count.
#pragma once

#include <QString>

#include "client/platform/grid/data_grid.h"
#include "common/dataset_values.h"

namespace marlo {

// A number through a display format in the desktop platform's style: the
// digit pattern ("0", "#", "," and ".") with any text before and after it
// kept, rounded half away from zero. Values that are not numbers give their
// plain text; an empty format gives the plain text too.
QString FormatNumber(const QString& format, const Value& value);

// The text of a cell under a column: NULL is empty, a key list gives the
// text of the range holding the value (a value in no range shows as it is),
// numbers go through the display format, everything else shows as it is.
QString ColumnCellText(const GridColumn& column, const Value& value);

// The text of a column's footer over the given rows of the data set's
// field (-1 when the data set lacks the field: a sum of nothing).
QString FooterTextOf(const GridColumn& column, const DataSet* data, int field);

// Whether a column shows its field as a number (and so exports one).
bool IsNumberField(FieldType type);

}  // namespace marlo
