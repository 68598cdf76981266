// A marketplace seller site on a loopback port, for the order worker's tests:
// the login (cookies, the seller id in "unb"), the sold-items page listing
// the paid orders it was given, the ship pages of goods sent by delivery and
// of virtual goods (reached through a redirect), and the consign posts. Pages
// are GB18030; every post is kept, its fields decoded to UTF-8, for the test to
// check.
#pragma once

#include <condition_variable>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "loopback_http.h"

namespace marlo::testsupport {

struct FakeOrder {
  std::string orderNo;
  std::string title;
  std::string quantity = "1";
  std::string phone;
  bool virtualGoods = false;
  bool shipRefused = false;  // the consign post is answered with a refusal
};

struct FakePost {
  std::string path;
  std::string query;
  std::string cookie;  // the Cookie header sent
  std::vector<std::pair<std::string, std::string>> headers;
  std::vector<std::pair<std::string, std::string>> fields;  // UTF-8
};

class FakeMarket {
 public:
  static constexpr char kUser[] = "天宁数码";
  static constexpr char kPassword[] = "tb-secret";
  static constexpr char kSellerId[] = "2233445566";
  static constexpr char kToken[] = "tok1234";       // of the sold-items page
  static constexpr char kShipToken[] = "ship5678";  // of the delivery page

  FakeMarket();
  ~FakeMarket();
  std::string url() const { return server_.url(); }

  void setOrders(std::vector<FakeOrder> orders);
  // While on, the sold-items page breaks off halfway.
  void cutSoldPage(bool on);
  // While held, requests to the path are taken (and kept, for posts) but not
  // answered; let go, they are answered as usual.
  void hold(const std::string& path, bool on);

  // The posts to a path, in the order they came.
  std::vector<FakePost> posts(const std::string& path) const;

 private:
  HttpResponse handle(const HttpRequest& rq);
  HttpResponse soldPage(bool cut) const;
  const FakeOrder* find(const std::string& orderNo) const;

  mutable std::mutex m_;
  std::vector<FakeOrder> orders_;
  bool cut_ = false;
  bool closing_ = false;
  std::set<std::string> held_;
  std::condition_variable release_;
  std::vector<FakePost> posts_;
  LoopbackHttpServer server_;  // last: its threads use the members above
};

}  // namespace marlo::testsupport
