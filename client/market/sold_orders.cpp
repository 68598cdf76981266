/*
 * Parses the sold-items page into orders by splitting it at each order's tbody marker. The text
 * after the marker, up to its quote, is the order number, and every other field is taken from the
 * block that runs to the next marker. PageToken reads the hidden form token that a later virtual
 * shipment posts back.
 */
#include "client/market/sold_orders.h"

#include "client/market/page_text.h"
#include "common/text.h"

namespace marlo {
namespace {

constexpr std::string_view kOrderMarker = "<tbody id=\"order";

}  // namespace

std::string PageToken(std::string_view page) {
  return ExtractBetween("<input name='_tb_token_' type='hidden' value='", "'", page);
}

SoldItemsPage ParseSoldItems(std::string_view page) {
  SoldItemsPage result;
  result.token = PageToken(page);
  size_t at = page.find(kOrderMarker);
  while (at != std::string_view::npos) {
    std::string_view rest = page.substr(at + kOrderMarker.size());
    const size_t quote = rest.find('"');
    SoldOrder o;
    o.orderNo = std::string(rest.substr(0, quote));
    // With no closing quote the rest becomes empty, so this order's other fields are all blank,
    // next is npos and the loop ends after this order.
    rest = quote == std::string_view::npos ? std::string_view() : rest.substr(quote + 1);
    const size_t next = rest.find(kOrderMarker);
    const std::string_view block = rest.substr(0, next);
    o.dealTime = ExtractBetween("成交时间：", "<", block);
    o.sellerId = ExtractBetween("<input type=\"hidden\" name=\"sellerId\" value=\"", "\"", block);
    o.buyerId = ExtractBetween("<input type=\"hidden\" name=\"buyerId\" value=\"", "\"", block);
    o.title = ExtractBetween("title=\"查看宝贝详情\" target=\"_blank\">", "<", block);
    o.price = ExtractBetween("<td class=\"price\" title=\"", "\"", block);
    o.quantity = ExtractBetween("<td class=\"num\" title=\"", "\"", block);
    o.buyerNick = ExtractBetween("<a title=\"查询该买家订单\" class=\"J_filterTrigger\" data-nick=\"", "\"", block);
    o.buyerName = Trim(ExtractBetween("&user_type=0&archive=false\">", "<", block));
    o.shipLink = ExtractBetween("<a class=\"small-btn\" href=\"", "\"", block);
    o.goodsKind = ExtractBetween("<span class=\"post-type\">", "<", block);
    result.orders.push_back(std::move(o));
    // next counts from the start of block, so it is rebased onto page through the data pointers
    // before the loop searches from that marker again.
    at = next == std::string_view::npos ? next : static_cast<size_t>(block.data() + next - page.data());
  }
  return result;
}

std::string OrderLogLine(const SoldOrder& o) {
  return "订 单 号：" + o.orderNo + " 成交时间：" + o.dealTime + " 商品名称：" + o.title + " 商品价格：" + o.price +
         " 销售数量：" + o.quantity + " 卖家ID：" + o.sellerId + " 买    家：" + o.buyerNick + " 买家姓名：" +
         o.buyerName + " 商品性质：" + o.goodsKind;
}

}  // namespace marlo
