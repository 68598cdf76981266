// Today's top-ups of the payment window: the list in the data module's
// adqDRJF, shared with the network check worker that follows the top-ups up.
// Both sides change it only under its busy flag.
#pragma once

#include <QString>

#include <vector>

#include "client/platform/grid/data_grid.h"
#include "common/records.h"

namespace marlo {

class DataSet;
class TdmPubData;

// The grid's columns, footers and state pick list.
std::vector<GridColumn> PaymentListColumns();

// Puts a top-up that went through on top of the list, waiting for the
// carrier (Type 0).
void AddSaleToList(DataSet& list, const AddMoneyRequest& request, const AddMoneyReply& reply);

// The latest 50 top-ups of the day from the server. Returns the message for
// the operator, empty when the list was loaded. A refresh that fails or
// finds nothing empties the list.
QString RefreshPaymentList(TdmPubData& data, int32_t accountId);

}  // namespace marlo
