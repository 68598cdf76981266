// The summary line of the record windows (the paging arithmetic is the
// platform's, in client/platform/paging; the colour of a record's row is the
// grids' own, in client/platform/grid).
#pragma once

#include <QColor>
#include <QString>

#include <optional>

#include "client/platform/grid/record_row_colour.h"
#include "client/platform/paging/page_arithmetic.h"
#include "client/records/paged/record_member.h"
#include "common/records.h"

namespace marlo {

// The summary line after a successful count.
QString SummaryText(SummaryKind kind, const GetJFRecordNumReply& reply);

}  // namespace marlo
