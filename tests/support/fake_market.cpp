/*
 * Plays a marketplace seller site on a LoopbackHttpServer, whose threads call handle for each
 * request. One mutex, m_, guards the orders, the cut flag, the held paths and the recorded posts,
 * which the test thread changes through setOrders, cutSoldPage and hold and reads through posts.
 * handle records each post, waits while its path is held, checks the login cookie and picks the
 * page from the path. Pages are built in UTF-8 and converted to GB18030. The destructor sets
 * closing_ so that held requests finish before server_, the last member, is destroyed.
 */
#include "fake_market.h"

#include <iconv.h>

#include "common/gbk.h"

namespace marlo::testsupport {
namespace {

// Pages are GB18030, the superset of GBK the marketplace's pages are in.
std::string Gb18030(const std::string& utf8) {
  iconv_t cd = iconv_open("GB18030", "UTF-8");
  // If iconv cannot open the converter, the text falls back to GBK, and an empty string is used
  // when that conversion fails.
  if (cd == reinterpret_cast<iconv_t>(-1)) return ToGbk(utf8).value_or("");
  // Each UTF-8 character of 1 to 4 bytes becomes at most 4 bytes, so 4 bytes per input byte is
  // enough. For example, a 3-byte character gets a 16-byte buffer.
  std::string out(utf8.size() * 4 + 4, '\0');
  char* in = const_cast<char*>(utf8.data());
  size_t inLeft = utf8.size();
  char* dst = out.data();
  size_t outLeft = out.size();
  iconv(cd, &in, &inLeft, &dst, &outLeft);
  iconv_close(cd);
  // Only the bytes iconv wrote are kept: the buffer size minus what was left unused.
  out.resize(out.size() - outLeft);
  return out;
}

HttpResponse Page(const std::string& utf8) {
  HttpResponse r;
  r.body = Gb18030(utf8);
  return r;
}

// The value of key in a query text ("a=1&b=2").
std::string QueryValue(const std::string& query, const std::string& key) {
  // The first matching key wins, and its value is still in its percent-decoded bytes; a missing
  // key gives "".
  for (const auto& [k, v] : DecodeForm(query))
    if (k == key) return v;
  return {};
}

std::string DeliveryPage(const FakeOrder& o) {
  // Only the ship token, the order number and the phone come from the order; every other field is
  // fixed.
  return "<html><form><input name='_tb_token_' type='hidden' value='" + std::string(FakeMarket::kShipToken) +
         "'>\n"
         "<input type=\"hidden\" name=\"_fmw.f._0.ad\" value=\"天宁区\">\n"
         "<input type=\"hidden\" name=\"_fmw.r._0.mo\" value=\"13900000000\">\n"
         "<input type=\"hidden\" name=\"_fmw.s._0.z\" value=\"213000\">\n"
         "<input type=\"hidden\" name=\"callUrl\" value=\"/back\">\n"
         "<input type=\"hidden\" name=\"companyId\" value=\"7\">\n"
         "<input name=\"companyName\" class=\"org\" type=\"text\" style=' display: none;color: #D8D5C6' "
         "value='中通快递'>\n"
         "<input type=\"hidden\" name=\"event_submit_do_offline_consign\" value=\"1\">\n"
         "<input type=\"hidden\" name=\"orderId\" value=\"" + o.orderNo + "\">\n"
         "<input type=\"hidden\" name=\"province\" value=\"江苏\">\n"
         "<p>手机/小灵通号码: " + o.phone + " 备注：无</p></form></html>";
}

std::string VirtualPage(const FakeOrder& o) {
  // The detail link puts "V" in front of the order number.
  return "<html><a href=\"/detail.htm?order_id=V" + o.orderNo + "&from=list\">详情</a>\n"
         "<p>手机/小灵通号：<span> " + o.phone + " </span></p></html>";
}

}  // namespace

FakeMarket::FakeMarket() : server_([this](const HttpRequest& rq) { return handle(rq); }) {}

FakeMarket::~FakeMarket() {
  {
    std::lock_guard lock(m_);
    // closing_ is set under the lock so that a handler between its check and its wait still sees
    // it, and every held request then goes on to answer.
    closing_ = true;
  }
  release_.notify_all();
}

void FakeMarket::hold(const std::string& path, bool on) {
  {
    std::lock_guard lock(m_);
    if (on)
      held_.insert(path);
    else
      held_.erase(path);
  }
  // Requests held on this path wake and test the set again.
  release_.notify_all();
}

void FakeMarket::setOrders(std::vector<FakeOrder> orders) {
  std::lock_guard lock(m_);
  orders_ = std::move(orders);
}

void FakeMarket::cutSoldPage(bool on) {
  std::lock_guard lock(m_);
  cut_ = on;
}

std::vector<FakePost> FakeMarket::posts(const std::string& path) const {
  std::lock_guard lock(m_);
  std::vector<FakePost> out;
  for (const FakePost& p : posts_)
    if (p.path == path) out.push_back(p);
  return out;
}

// The caller must hold m_, and the pointer points into orders_, so it is valid only until the next
// setOrders.
const FakeOrder* FakeMarket::find(const std::string& orderNo) const {
  for (const FakeOrder& o : orders_)
    if (o.orderNo == orderNo) return &o;
  return nullptr;
}

HttpResponse FakeMarket::handle(const HttpRequest& rq) {
  std::unique_lock lock(m_);
  if (rq.method == "POST") {
    // The post is recorded before the hold wait, so the test sees posts to held paths while they
    // are still unanswered.
    FakePost post{rq.path, rq.query, rq.header("Cookie"), rq.headers, {}};
    for (const auto& [k, v] : DecodeForm(rq.body)) post.fields.emplace_back(FromGbk(k), FromGbk(v));
    posts_.push_back(post);
  }
  // The wait releases m_, so requests to other paths are served while this one is held.
  release_.wait(lock, [&] { return closing_ || !held_.count(rq.path); });
  // The request counts as logged in when the seller id cookie appears anywhere in the Cookie
  // header.
  const bool loggedIn = rq.header("Cookie").find(std::string("unb=") + kSellerId) != std::string::npos;
  // The login page is handled before the logged-in check; every other path needs the cookie.
  if (rq.path == "/member/login.jhtml") {
    std::string user, password;
    for (const auto& [k, v] : DecodeForm(rq.body)) {
      if (k == "TPL_username") user = FromGbk(v);
      if (k == "TPL_password") password = FromGbk(v);
    }
    // Wrong credentials get an ordinary 200 page with no cookies set.
    if (user != kUser || password != kPassword) return Page("<html><body>您输入的密码和账户名不匹配</body></html>");
    HttpResponse r = Page("<html><head><title>我的淘宝</title></head><body>欢迎</body></html>");
    r.headers = {{"Set-Cookie", "cookie2=c2value; Path=/"},
                 {"Set-Cookie", std::string("unb=") + kSellerId + "; Path=/; HttpOnly"}};
    return r;
  }
  if (!loggedIn) return Page("<html><body>请登录</body></html>");
  if (rq.path == "/trade/itemlist/list_sold_items.htm") return soldPage(cut_);
  // Delivery goods get the delivery form. Virtual goods get a 302 redirect to the virtual consign
  // page with the order's number.
  if (rq.path == "/trade/ship.htm") {
    const FakeOrder* o = find(QueryValue(rq.query, "id"));
    if (!o) return Page("<html>订单不存在</html>");
    if (!o->virtualGoods) return Page(DeliveryPage(*o));
    HttpResponse r;
    r.status = 302;
    r.headers = {{"Location", "/trade/virtual_consign.htm?order_id=" + o->orderNo + "&biz=1"}};
    return r;
  }
  const bool consign = rq.path == "/user/consign.htm" || rq.path == "/trade/virtual_consign.htm";
  if (!consign) return HttpResponse{404, "text/html", {}, "", false};
  // The two consign paths take the order number from different query keys.
  const FakeOrder* o = find(QueryValue(rq.query, rq.path == "/user/consign.htm" ? "trade_id" : "order_id"));
  if (!o) return Page("<html>订单不存在</html>");
  if (rq.method == "GET") return Page(VirtualPage(*o));
  // A POST gets the refusal page only for orders marked shipRefused.
  return Page(o->shipRefused ? "<html>订单状态已改变，不能发货</html>" : "<html>恭喜您，操作成功</html>");
}

HttpResponse FakeMarket::soldPage(bool cut) const {
  std::string page = "<html><form><input name='_tb_token_' type='hidden' value='" + std::string(kToken) + "'>\n";
  int n = 0;
  for (const FakeOrder& o : orders_) {
    // n counts the orders from 1. For the third order, the time shows minute 33 and the buyer id
    // is "773"; from the tenth order on, the minute digit wraps.
    ++n;
    page += "<tbody id=\"order" + o.orderNo + "\" class=\"paid\"><tr><td>成交时间：2026-12-12 09:3" +
            std::to_string(n % 10) + ":00</td>\n"
            "<input type=\"hidden\" name=\"sellerId\" value=\"" + kSellerId + "\">"
            "<input type=\"hidden\" name=\"buyerId\" value=\"77" + std::to_string(n) + "\">\n"
            "<td><a href=\"/item.htm?id=" + std::to_string(n) + "\" title=\"查看宝贝详情\" target=\"_blank\">" +
            o.title + "</a></td>\n"
            "<td class=\"price\" title=\"20.00\">20.00</td><td class=\"num\" title=\"" + o.quantity + "\">" +
            o.quantity + "</td>\n"
            "<a title=\"查询该买家订单\" class=\"J_filterTrigger\" data-nick=\"buyer" + std::to_string(n) +
            "\">buyer</a>\n"
            "<a href=\"/user.htm?nick=b&user_type=0&archive=false\"> 买家" + std::to_string(n) + " </a>\n"
            "<a class=\"small-btn\" href=\"/trade/ship.htm?id=" + o.orderNo + "&amp;t=1\">发货</a>\n"
            "<span class=\"post-type\">" + (o.virtualGoods ? "虚拟物品" : "快递") + "</span></tr></tbody>\n";
  }
  page += "</form></html>";
  HttpResponse r = Page(page);
  // The page is built in full, and the server sends only its first half.
  r.cutShort = cut;
  return r;
}

}  // namespace marlo::testsupport
