// The top-up of one unit of a marketplace order: the request the worker
// sends and the message its row keeps.
#pragma once

#include <optional>
#include <string>

#include "common/money.h"
#include "common/records.h"

namespace marlo {

// An AddMoney top-up of `face` to `number` for the marketplace order
// `orderNo` (kept in the first detail text), first attempt. None when a text
// has no GBK form or the amount does not fit the request.
std::optional<AddMoneyRequest> MarketTopUpRequest(int32_t accountId, const std::string& number,
                                                  const std::string& orderNo, Money face);

// The message of the outcome; empty for a top-up the server took.
std::string MarketTopUpMessage(int returnCode, const AddMoneyReply& reply, const std::string& number);

}  // namespace marlo
