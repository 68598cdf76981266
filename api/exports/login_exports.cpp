// Login, the verification code, the network check and the registration info.
#include <cstring>

#include "api/channel/exchange.h"
#include "api/channel/wire.h"
#include "api/exports/add_money.h"
#include "api/exports/guard.h"
#include "api/fingerprint/sysfs.h"
#include "api/fingerprint/terminal_fingerprint.h"
#include "common/dialect.h"
#include "common/text.h"
#include "tessin/tessin.h"

using namespace marlo;

namespace {
constexpr size_t kYzmMessageSize = 201;  // the caller's buffer holds at least this
}

extern "C" {

uint8_t CheckNet(void) {
  return Guarded<uint8_t>(kNoExchange, [] {
    // A fresh connection to the main endpoint is used when the main one is busy on entry, and the
    // wait never pumps messages.
    const ExchangeRow row{.command = 301, .policy = Policy::SeparateIfBusy, .pumpWhileWaiting = false};
    return RunExchange(
        row, [](MemoryStream&) {},
        [](std::span<const uint8_t> reply) {
          const auto status = ReplyStatus(reply);
          if (!status) return kNoReply;
          return *status == 0 ? kDone : kStatusNotZero;
        });
  });
}

uint8_t Login(LoginRequest request, LoginReply* reply) {
  return Guarded<uint8_t>(kNoExchange, [&] {
    if (reply == nullptr) return kNoExchange;
    // Stored before the exchange, so the session keeps the new fingerprint even when the login
    // fails or is refused.
    const std::string fingerprint = TerminalFingerprint(SysfsRoot());
    Session().SetFingerprint(fingerprint);
    request.one = 1;
    SetRaw(request.fingerprint, fingerprint);
    const ExchangeRow row{.command = 150, .policy = Policy::Wait, .pumpWhileWaiting = false};
    return RunExchange(
        row, [&](MemoryStream& s) { AppendRecord(s, request); },
        [&](std::span<const uint8_t> bytes) {
          const auto status = ReplyStatus(bytes);
          if (!status) return kNoReply;
          if (*status != 0) return kStatusNotZero;
          // Reached only on status 0. The record after the status replaces *reply, and its dialect
          // byte sets the session dialect even for a refused login.
          ClearAndCopyReply(*reply, AfterStatus(bytes));
          Session().SetDialect(DialectFromLoginByte(static_cast<uint8_t>(reply->dialect)));
          // A refused login is still a done exchange: the caller reads the result.
          if (reply->result == kLoginAccepted) Session().accountId.store(reply->accountId);
          return kDone;
        });
  });
}

int32_t CheckYZM(int32_t accountId, const char* code, char* message) {
  return Guarded<int32_t>(kNoResult, [&] {
    // Before InitAPI AddMoney would report success without an exchange.
    if (!Session().Initialised()) return kNoResult;
    AddMoneyRequest request{};
    request.accountId = accountId;
    // A null code is sent as an empty text.
    SetRaw(request.detail1, Trim(code != nullptr ? code : ""));
    AddMoneyReply reply{};
    reply.status = -1;
    // Any result other than 0, including 4 and 7, collapses to -1.
    if (SendAddMoney(request, reply, 187, false) != kDone) return kNoResult;
    if (message != nullptr) {
      const std::string text = Trim(GetRaw(reply.message));
      // The message is cut to at most 200 bytes plus the terminator, so a 250-byte message keeps
      // its first 200.
      const size_t n = std::min(text.size(), kYzmMessageSize - 1);
      std::memcpy(message, text.data(), n);
      message[n] = '\0';
    }
    // Status 0 makes accountId the session account, as an accepted login does.
    if (reply.status == 0) Session().accountId.store(accountId);
    return reply.status;
  });
}

int32_t GetManRegInfo(GetManRegInfoReply* reply) {
  return Guarded<int32_t>(kNoExchange, [&] {
    if (reply == nullptr) return kNoExchange;
    const ExchangeRow row{.command = 313, .policy = Policy::Wait};
    return RunExchange(
        row, [](MemoryStream&) {},
        [&](std::span<const uint8_t> bytes) {
          // No status is read: the record starts at the reply's first byte. The dialect is set
          // even from an empty reply, whose dialect byte is then 0 after clearing.
          ClearAndCopyReply(*reply, bytes);
          Session().SetDialect(DialectFromRegistrationByte(reply->dialect));
          return kDone;
        });
  });
}

}  // extern "C"
