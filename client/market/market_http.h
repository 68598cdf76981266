// The order worker's web client: libcurl with a cookie engine kept for the
// life of the worker (the seller's login cookies), redirects followed, TLS
// certificates verified, the marketplace's browser headers on every request.
// Forms go out and pages come in in the marketplace's encoding (GB18030, the
// superset of its GBK, unless a page says UTF-8); callers see UTF-8 only.
// Used on the worker's thread only.
#pragma once

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "client/market/market_forms.h"

typedef void CURL;

namespace marlo {

struct CurlLibrary;

// A page's bytes as UTF-8: GB18030, a byte that is not becoming U+FFFD.
std::string PageText(std::string_view raw);
// A form's text in GB18030; none for text that is not UTF-8.
std::optional<std::string> FormText(std::string_view utf8);

// A request that failed: no connection, a time-out, an HTTP error status, a
// page cut short. The message says which.
class MarketHttpError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct MarketPage {
  std::string body;      // UTF-8
  std::string finalUrl;  // where the redirects, if any, finally led
};

class MarketHttp {
 public:
  // cancelled is asked while a request runs: true ends it at once (the
  // worker is ending).
  MarketHttp(std::function<bool()> cancelled, int timeoutSeconds);
  ~MarketHttp();
  MarketHttp(const MarketHttp&) = delete;
  MarketHttp& operator=(const MarketHttp&) = delete;

  MarketPage get(const std::string& url);
  // Posts the fields form-encoded, in their order.
  MarketPage post(const std::string& url, const FormFields& fields);

  // The value of the cookie of that name the marketplace set ("" without one).
  std::string cookie(std::string_view name);
  // Drops the connections; the cookies stay.
  void disconnect();

 private:
  CURL* handle();
  MarketPage perform(const std::string& url, const std::string* form);
  std::vector<std::string> cookieLines();

  std::function<bool()> cancelled_;
  const int timeoutSeconds_;
  const CurlLibrary* lib_ = nullptr;
  CURL* curl_ = nullptr;
  std::vector<std::string> keptCookies_;  // across a disconnect
};

}  // namespace marlo
