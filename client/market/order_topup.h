// The top-up of one unit of a marketplace order: the request the worker
// sends and the message its row keeps.
#pragma once

#include <string>

#include "common/records.h"

namespace marlo {

// An AddMoney top-up of `faceYuan` to `number` for the marketplace order
// `orderNo` (kept in the first detail text), first attempt.
AddMoneyRequest MarketTopUpRequest(int32_t accountId, const std::string& number, const std::string& orderNo,
                                   double faceYuan);

// The message of the outcome; empty for a top-up the server took.
std::string MarketTopUpMessage(int returnCode, const AddMoneyReply& reply, const std::string& number);

}  // namespace marlo
