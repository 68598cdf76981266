/*
 * Wraps one libcurl easy handle, which handle() makes on the first request and which every get and
 * post then reuses, so cookies and connections carry from one request to the next. perform runs
 * each transfer and throws MarketHttpError on a transport failure or a status of 400 or more.
 * disconnect saves the cookie lines, and handle() replays them into the next handle.
 */
#include "client/market/market_http.h"

#include <curl/curl.h>

#include <QByteArray>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <cctype>

#include "client/core/workers/curl_library.h"
#include "common/gbk.h"

namespace marlo {
namespace {

constexpr char kAccept[] =
    "Accept: image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, application/x-shockwave-flash, "
    "application/msword, application/vnd.ms-excel, application/vnd.ms-powerpoint, application/x-ms-application, "
    "application/x-ms-xbap, application/vnd.ms-xpsdocument, application/xaml+xml, application/QVOD, "
    "application/QVOD, */*";
constexpr char kUserAgent[] =
    "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1; SV1; .NET CLR 3.0.4506.2152; .NET CLR 3.5.30729; "
    ".NET CLR 2.0.50727; InfoPath.2)";
constexpr size_t kMaxPage = 16u << 20;

size_t Collect(char* data, size_t size, size_t count, void* out) {
  auto* body = static_cast<std::string*>(out);
  const size_t n = size * count;
  // Returning less than n makes libcurl end the transfer with a write error, so an oversize page
  // surfaces as MarketHttpError. For example, with 16 MiB less 100 bytes already held, a 200-byte
  // chunk is refused.
  if (body->size() + n > kMaxPage) return 0;
  body->append(data, n);
  return n;
}

int Progress(void* cancelled, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  const auto* fn = static_cast<std::function<bool()>*>(cancelled);
  // A nonzero return aborts the transfer, and an empty cancelled function never cancels.
  return (*fn && (*fn)()) ? 1 : 0;
}

bool SaysUtf8(const char* contentType) {
  if (!contentType) return false;
  std::string t(contentType);
  // Lowered first so the match ignores case. A response without a content type counts as not
  // UTF-8.
  std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return std::tolower(c); });
  return t.find("charset=utf-8") != std::string::npos || t.find("charset=\"utf-8\"") != std::string::npos;
}

}  // namespace

std::string PageText(std::string_view raw) {
  QStringDecoder decoder("GB18030");
  // A Qt build without the GB18030 codec falls back to the GBK helper.
  if (!decoder.isValid()) return FromGbk(raw);
  const QString text = decoder.decode(QByteArrayView(raw.data(), static_cast<qsizetype>(raw.size())));
  return text.toStdString();
}

std::optional<std::string> FormText(std::string_view utf8) {
  QStringEncoder encoder("GB18030");
  if (!encoder.isValid()) return ToGbk(utf8);
  const QByteArray bytes = encoder.encode(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
  // An encoding error gives no value, and post turns that into an error that names no field.
  if (encoder.hasError()) return std::nullopt;
  return bytes.toStdString();
}

MarketHttp::MarketHttp(std::function<bool()> cancelled, int timeoutSeconds)
    : cancelled_(std::move(cancelled)), timeoutSeconds_(timeoutSeconds) {}

MarketHttp::~MarketHttp() {
  if (curl_) lib_->easy_cleanup(curl_);
}

CURL* MarketHttp::handle() {
  if (curl_) return curl_;
  lib_ = Curl();
  if (!lib_) throw MarketHttpError("无法加载 libcurl.so.4");
  curl_ = lib_->easy_init();
  if (!curl_) throw MarketHttpError("libcurl 无法建立会话");
  lib_->easy_setopt(curl_, CURLOPT_COOKIEFILE, "");  // the cookie engine, in memory
  // Cookies saved by disconnect go into the new handle and are then cleared, because the handle
  // now holds them.
  for (const std::string& line : keptCookies_) lib_->easy_setopt(curl_, CURLOPT_COOKIELIST, line.c_str());
  keptCookies_.clear();
  lib_->easy_setopt(curl_, CURLOPT_USERAGENT, kUserAgent);
  lib_->easy_setopt(curl_, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_1);
  lib_->easy_setopt(curl_, CURLOPT_FOLLOWLOCATION, 1L);
  lib_->easy_setopt(curl_, CURLOPT_MAXREDIRS, 10L);
  lib_->easy_setopt(curl_, CURLOPT_PROTOCOLS_STR, "http,https");
  lib_->easy_setopt(curl_, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  lib_->easy_setopt(curl_, CURLOPT_CONNECTTIMEOUT, static_cast<long>(timeoutSeconds_));
  // A read time-out: a request ends when nothing arrives for that long; a
  // page that keeps trickling in is cut off at ten times it.
  lib_->easy_setopt(curl_, CURLOPT_LOW_SPEED_LIMIT, 1L);
  lib_->easy_setopt(curl_, CURLOPT_LOW_SPEED_TIME, static_cast<long>(timeoutSeconds_));
  // With timeoutSeconds 30, a connection gets 30 s, a transfer slower than 1 byte/s for 30 s is
  // ended, and the whole transfer is capped at 300 s.
  lib_->easy_setopt(curl_, CURLOPT_TIMEOUT, static_cast<long>(timeoutSeconds_) * 10);
  lib_->easy_setopt(curl_, CURLOPT_NOSIGNAL, 1L);
  lib_->easy_setopt(curl_, CURLOPT_WRITEFUNCTION, &Collect);
  // Progress reporting must be switched on, or the cancel callback is never called.
  lib_->easy_setopt(curl_, CURLOPT_NOPROGRESS, 0L);
  lib_->easy_setopt(curl_, CURLOPT_XFERINFOFUNCTION, &Progress);
  lib_->easy_setopt(curl_, CURLOPT_XFERINFODATA, &cancelled_);
  return curl_;
}

MarketPage MarketHttp::get(const std::string& url) { return perform(url, nullptr); }

MarketPage MarketHttp::post(const std::string& url, const FormFields& fields) {
  CURL* curl = handle();
  std::string form;
  auto escape = [&](const std::string& utf8) {
    const std::optional<std::string> bytes = FormText(utf8);
    // The value is not named: it may be the password.
    if (!bytes) throw MarketHttpError("表单内容含有无法识别的字符");
    char* e = lib_->easy_escape(curl, bytes->data(), static_cast<int>(bytes->size()));
    std::string out = e ? e : "";
    // The escaped text is copied before libcurl's string is freed, and a null result gives an
    // empty piece.
    lib_->free(e);
    return out;
  };
  for (const auto& [name, value] : fields) {
    if (!form.empty()) form += '&';
    // Each name and value is encoded to GB18030 and then percent-escaped, and the pairs are joined
    // with & in field order. For example, a=1 and b="x y" give a=1&b=x%20y.
    form += escape(name) + "=" + escape(value);
  }
  return perform(url, &form);
}

MarketPage MarketHttp::perform(const std::string& url, const std::string* form) {
  CURL* curl = handle();
  curl_slist* headers = lib_->slist_append(nullptr, kAccept);
  headers = lib_->slist_append(headers, "Accept-Language: zh-cn");
  std::string raw;
  lib_->easy_setopt(curl, CURLOPT_URL, url.c_str());
  lib_->easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  lib_->easy_setopt(curl, CURLOPT_WRITEDATA, &raw);
  if (form) {
    // The size is set before COPYPOSTFIELDS, so libcurl copies exactly that many bytes.
    lib_->easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(form->size()));
    lib_->easy_setopt(curl, CURLOPT_COPYPOSTFIELDS, form->c_str());
  } else {
    // Switches the reused handle back to GET after an earlier post.
    lib_->easy_setopt(curl, CURLOPT_HTTPGET, 1L);
  }
  const CURLcode rc = lib_->easy_perform(curl);
  long status = 0;
  char* finalUrl = nullptr;
  char* contentType = nullptr;
  lib_->easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  lib_->easy_getinfo(curl, CURLINFO_EFFECTIVE_URL, &finalUrl);
  lib_->easy_getinfo(curl, CURLINFO_CONTENT_TYPE, &contentType);
  MarketPage page;
  page.finalUrl = finalUrl ? finalUrl : url;
  const bool utf8 = SaysUtf8(contentType);
  // The header list is detached and freed before any throw, so neither an error nor the next
  // request leaves the handle pointing at freed memory.
  lib_->easy_setopt(curl, CURLOPT_HTTPHEADER, nullptr);
  lib_->slist_free_all(headers);
  if (rc != CURLE_OK) throw MarketHttpError(url + ": " + lib_->easy_strerror(rc));
  if (status >= 400) throw MarketHttpError(url + ": HTTP " + std::to_string(status));
  // A body that declares UTF-8 is kept as it is; any other body is decoded as GB18030.
  page.body = utf8 ? std::move(raw) : PageText(raw);
  return page;
}

std::vector<std::string> MarketHttp::cookieLines() {
  std::vector<std::string> lines;
  // Without a handle, the cookies are the ones kept from the last disconnect, which may be none.
  if (!curl_) return keptCookies_;
  curl_slist* list = nullptr;
  lib_->easy_getinfo(curl_, CURLINFO_COOKIELIST, &list);
  for (curl_slist* p = list; p; p = p->next) lines.emplace_back(p->data);
  lib_->slist_free_all(list);
  return lines;
}

// Lines of the cookie list: domain, subdomains, path, secure, expiry, name, value (tab-separated).
std::string MarketHttp::cookie(std::string_view name) {
  for (const std::string& line : cookieLines()) {
    size_t start = 0;
    // Skips five tabs to reach the name field. For example, the tab-separated line d TRUE / FALSE
    // 0 sid abc yields abc for sid. The first matching line wins.
    for (int field = 0; field < 5 && start != std::string::npos; ++field) {
      start = line.find('\t', start);
      if (start != std::string::npos) ++start;
    }
    if (start == std::string::npos) continue;
    const size_t tab = line.find('\t', start);
    if (tab == std::string::npos || std::string_view(line).substr(start, tab - start) != name) continue;
    return line.substr(tab + 1);
  }
  return {};
}

void MarketHttp::disconnect() {
  if (!curl_) return;
  // The cookies are read out before the cleanup destroys them along with the handle.
  keptCookies_ = cookieLines();
  lib_->easy_cleanup(curl_);
  curl_ = nullptr;
}

}  // namespace marlo
