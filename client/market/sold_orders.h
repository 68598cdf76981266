// The sold-items page of the seller: the form token and the paid orders the
// page lists, each read from its own block of the page.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace marlo {

struct SoldOrder {
  std::string orderNo;
  std::string dealTime;
  std::string sellerId;
  std::string buyerId;
  std::string title;
  std::string price;
  std::string quantity;
  std::string buyerNick;
  std::string buyerName;
  std::string shipLink;
  std::string goodsKind;
};

struct SoldItemsPage {
  std::string token;  // the page's _tb_token_
  std::vector<SoldOrder> orders;
};

// The form token of any seller page ("" without one).
std::string PageToken(std::string_view page);

// The orders of the page in page order. An order's fields are looked for only
// up to the next order, so an order that lacks one never borrows it from the
// order after it.
SoldItemsPage ParseSoldItems(std::string_view page);

// The log line of one order.
std::string OrderLogLine(const SoldOrder& order);

}  // namespace marlo
