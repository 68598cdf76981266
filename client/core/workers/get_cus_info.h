// TGetCusInfo, the customer look-up worker: the customer behind a number or
// account from the server, or a QQ number's nickname from the QQ web service.
// One request waits at a time; a new one replaces it.
#pragma once

#include <QString>

#include <mutex>
#include <optional>
#include <string>

#include "client/core/workers/worker_thread.h"

namespace marlo {

struct ClientState;

struct CusInfoOptions {
  int pollMs = 200;
  // Scheme, host and port of the QQ web service; the path is fixed.
  std::string qqBaseUrl = "http://r.qzone.qq.com";
  int httpTimeoutSeconds = 50;
};

inline constexpr int kCusInfoQqNickname = 2;
// The command code our server answers customer look-ups under; the library
// passes the caller's code through.
inline constexpr int32_t kCustomerLookupCode = 307;

// The nickname in a personal-card page: the text after the first
// "nickname":" up to the next quotation mark (or the end). Empty without one.
std::string NicknameFromCard(const std::string& body);

class TGetCusInfo : public WorkerThread {
  Q_OBJECT
 public:
  // key, name, kind, integer (the customer's balance in fen), text
  using ResultHandler = Handler<QString, QString, int, int32_t, QString>;

  TGetCusInfo(ClientState& state, CusInfoOptions options = {});
  ~TGetCusInfo() override;

  // Window thread. kind 2: QQ nickname; 3: the customer of a number; others:
  // the server's look-up of that kind. extra and value go to the server.
  void LookupCustomer(const std::string& key, int kind, const std::string& extra, int32_t value,
                      ResultHandler handler);

 protected:
  void run() override;

 private:
  struct Request {
    std::string key;
    int kind = 0;
    std::string extra;
    int32_t value = 0;
    ResultHandler handler;
  };
  void serve(const Request& request);
  std::string fetchNickname(const std::string& qq);

  ClientState& state_;
  const CusInfoOptions options_;
  std::mutex requestMutex_;
  std::optional<Request> pending_;
};

}  // namespace marlo
