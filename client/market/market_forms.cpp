/*
 * Each function returns a fresh list of name/value pairs, and the list's order is the posting
 * order. Three of the lists are fixed apart from their arguments. The delivery list copies most of
 * its values out of the delivery page's HTML by plain text search, so it depends on that page's
 * exact markup.
 */
#include "client/market/market_forms.h"

#include "client/market/page_text.h"
#include "client/market/sold_orders.h"

namespace marlo {
namespace {

// A hidden field of the page: its value follows name="<name>" value=".
std::pair<std::string, std::string> FromPage(std::string_view page, const std::string& name) {
  // Takes the text from the marker up to the next double quote. For the name orderId, the marker
  // is name="orderId" value=".
  return {name, ExtractBetween("name=\"" + name + "\" value=\"", "\"", page)};
}

}  // namespace

// Only the user and the password come from the caller; every other value is posted exactly as
// written here.
FormFields LoginFields(std::string_view user, std::string_view password) {
  return {{"TPL_username", std::string(user)},
          {"TPL_password", std::string(password)},
          {"actionForStable", "enable_post_user_action"},
          {"action", "Authenticator"},
          {"mi_uid", ""},
          {"mcheck", ""},
          {"TPL_redirect_url", ""},
          {"_oooo_", ""},
          {"event_submit_do_login", "anything"},
          {"abtest", ""},
          {"pstrong", "3"},
          {"from", ""},
          {"yparam", ""},
          {"done", ""},
          {"loginType", "3"},
          {"tid", ""},
          {"support", "000001"},
          {"CtrlVersion", "1,0,0,7"}};
}

// The seller id is the only value that varies between calls.
FormFields SoldItemsQueryFields(std::string_view sellerId) {
  return {{"_fmt.q._0.a", ""},
          {"_fmt.q._0.au", "PAID"},
          {"_fmt.q._0.b", ""},
          {"_fmt.q._0.bi", ""},
          {"_fmt.q._0.biz", "00:00"},
          {"_fmt.q._0.bizo", ""},
          {"_fmt.q._0.bizor", "00:00"},
          {"_fmt.q._0.bizord", ""},
          {"_fmt.q._0.c", "ALL"},
          {"_fmt.q._0.l", "ALL"},
          {"_fmt.q._0.sh", "All"},
          {"_fmt.q._0.t", "ALL"},
          {"action", "itemlist/QueryAction"},
          {"event_submit_do_query", "1"},
          {"isArchive", "false"},
          {"isArchiveDefault", "0"},
          {"isOwnOfficialShop", "false"},
          {"isQueryMore", ""},
          {"order", "desc"},
          {"order_type", "orderList"},
          {"pageNum", "0"},
          {"queryTag", "0"},
          {"select_shop_name", ""},
          {"sellerNumID", std::string(sellerId)},
          {"user_type", "1"}};
}

FormFields DeliveryConsignFields(std::string_view page) {
  FormFields f;
  // Three prefixes with fifteen suffixes each give 45 fields, each named prefix plus suffix, all
  // copied from the page in this order. For example, _fmw.f._0. and ad give _fmw.f._0.ad.
  const std::pair<const char*, std::vector<const char*>> groups[] = {
      {"_fmw.f._0.", {"ad", "adr", "b", "c", "ci", "co", "cou", "coun", "dd", "ddd", "m", "p", "ph", "t", "z"}},
      {"_fmw.r._0.", {"ad", "adr", "b", "c", "ci", "cou", "coun", "d", "dd", "ddd", "mo", "p", "ph", "t", "z"}},
      {"_fmw.s._0.", {"ad", "adr", "b", "c", "ci", "co", "cou", "coun", "dd", "ddd", "m", "p", "ph", "t", "z"}},
  };
  for (const auto& [prefix, suffixes] : groups)
    for (const char* suffix : suffixes) f.push_back(FromPage(page, std::string(prefix) + suffix));
  f.push_back({"_fmw.n._0.g", "您可以在此输入备忘信息（仅卖家自己可见）。"});
  // The token comes from PageToken, not from a hidden field like its neighbours.
  f.push_back({"_tb_token_", PageToken(page)});
  f.push_back({"action", "user/consign_action"});
  for (const char* name : {"callUrl", "companyCode", "companyId"}) f.push_back(FromPage(page, name));
  // In the page's markup, this field has other attributes between name and value and uses single
  // quotes, so FromPage's pattern would not match it. The exact attribute text is searched for
  // instead, and the value runs up to the closing single quote.
  f.push_back({"companyName",
               ExtractBetween("name=\"companyName\" class=\"org\" type=\"text\" style=' display: none;color: #D8D5C6' value='",
                              "'", page)});
  f.push_back(FromPage(page, "event_submit_do_cod_consign"));
  // Fixed at 1, unlike the other event_submit fields around it, which are copied from the page.
  f.push_back({"event_submit_do_dummy", "1"});
  for (const char* name : {"event_submit_do_limit_consign", "event_submit_do_offline_consign",
                           "event_submit_do_online_consign", "event_submit_do_refresh_address",
                           "event_submit_do_refresh_store", "event_submit_do_store_cod_consign",
                           "event_submit_do_store_consign", "flag"})
    f.push_back(FromPage(page, name));
  f.push_back({"mailNo", ""});
  for (const char* name : {"orderId", "province", "source"}) f.push_back(FromPage(page, name));
  return f;
}

// Only the token varies. The other values are fixed, and here the dummy field is anything rather
// than 1.
FormFields VirtualConsignFields(std::string_view token) {
  return {{"_fmw.n._0.g", ""},
          {"_tb_token_", std::string(token)},
          {"action", "user/consign_action"},
          {"callUrl", ""},
          {"event_submit_do_dummy", "anything"},
          {"source", ""}};
}

}  // namespace marlo
