// The forms the order worker posts to the marketplace, field by field in the
// order the marketplace's own pages send them. Names and values are UTF-8
// here; the HTTP client encodes them in the pages' encoding.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace marlo {

using FormFields = std::vector<std::pair<std::string, std::string>>;

// The seller's login.
FormFields LoginFields(std::string_view user, std::string_view password);
// The query of the sold-items page for paid orders.
FormFields SoldItemsQueryFields(std::string_view sellerId);
// The consign form of goods sent by delivery: the hidden fields copied from
// the delivery page (a field missing from the page is posted empty) and the
// fixed ones.
FormFields DeliveryConsignFields(std::string_view page);
// The consign form of virtual goods, with the sold-items page's token.
FormFields VirtualConsignFields(std::string_view token);

}  // namespace marlo
