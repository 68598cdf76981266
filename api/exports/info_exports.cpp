// Account figures, bulletins, messages, passwords and customer look-ups.
#include <cstring>

#include "api/channel/exchange.h"
#include "api/channel/wire.h"
#include "api/exports/guard.h"
#include "tessin/tessin.h"

using namespace marlo;

namespace {

// Read at each use; it is 0 until an accepted Login, or a CheckYZM with status 0, stores an
// account.
int32_t Account() { return Session().accountId.load(); }

constexpr auto NoBody = [](MemoryStream&) {};

// Status-only replies: 0 stays 0, anything else is 6.
constexpr auto StatusDone = [](std::span<const uint8_t> reply) -> int32_t {
  const auto status = ReplyStatus(reply);
  if (!status) return kNoReply;
  return *status == 0 ? kDone : kStatusNotZero;
};

// A look-up on the customer connection (or the caller's): the reply's status is
// the result and the record after it is copied over `out` whatever the status.
template <typename Request, typename Reply>
int32_t CustomerLookUp(ExchangeRow row, Request& request, Reply& out, bool fillFingerprint) {
  // The row's own policy and channel are overridden: a look-up waits on the customer connection,
  // or on row.supplied when the caller gives one.
  row.policy = Policy::Wait;
  row.channel = Channel::Customer;
  return RunExchange(
      row,
      [&](MemoryStream& s) {
        // Runs while the connection is held and writes into the caller's record, so the filled-in
        // account and fingerprint stay in it afterwards.
        if (request.accountId == 0) request.accountId = Account();
        if (fillFingerprint) SetRaw(request.fingerprint, Session().Fingerprint());
        AppendRecord(s, request);
      },
      [&](std::span<const uint8_t> bytes) {
        // Any status, zero or not, becomes the result; only a reply under four bytes turns into 7.
        const auto status = ReplyStatus(bytes);
        if (!status) return kNoReply;
        CopyReply(out, AfterStatus(bytes));
        return *status;
      });
}

}  // namespace

extern "C" {

uint8_t EditPw(EditPwRequest request) {
  return Guarded<uint8_t>(kNoExchange, [&] {
    // Uses the default row, which is SeparateIfBusy on the main connection with the first
    // transport; a nonzero status gives 6.
    return RunExchange({.command = 155}, [&](MemoryStream& s) { AppendRecord(s, request); }, StatusDone);
  });
}

uint8_t GetZHYE(void) {
  return Guarded<uint8_t>(kNoExchange, [] {
    return RunExchange({.command = 2}, NoBody, [](std::span<const uint8_t> reply) -> int32_t {
      // The opening int32 is the value itself, not a status. A negative value gives 10, otherwise
      // its low byte is returned, so 300 returns 44.
      const auto value = ReplyStatus(reply);
      if (!value) return kNoReply;
      if (*value < 0) return kNegativeValue;
      return *value & 0xFF;  // the result is one byte
    });
  });
}

uint8_t GetJFInfo(int32_t value, GetJFInfoReply* reply) {
  return Guarded<uint8_t>(kNoExchange, [&] {
    if (reply == nullptr) return kNoExchange;
    return RunExchange({.command = 161}, [&](MemoryStream& s) { AppendInt(s, value); },
                       [&](std::span<const uint8_t> bytes) {
                         // There is no status check and no clearing: a short reply leaves the tail
                         // of *reply unchanged, and even an empty reply returns 0.
                         CopyReply(*reply, bytes);
                         return kDone;
                       });
  });
}

int32_t GetGGInfo(GetGGInfoReply* reply) {
  return Guarded<int32_t>(kNoExchange, [&] {
    if (reply == nullptr) return kNoExchange;
    return RunExchange({.command = 302}, NoBody, [&](std::span<const uint8_t> bytes) {
      CopyReply(*reply, bytes);
      return kDone;
    });
  });
}

int32_t GetGGInfoFromDB(GetGGInfoFromDBRequest* request) {
  return Guarded<int32_t>(kNoExchange, [&] {
    if (request == nullptr) return kNoExchange;
    // The reply's content is never read; any reply that arrives counts as done.
    return RunExchange({.command = 303}, [&](MemoryStream& s) { AppendRecord(s, *request); },
                       [](std::span<const uint8_t>) { return kDone; });
  });
}

int32_t GetJFConfigInfo(GetJFConfigInfoRequest* record) {
  return Guarded<int32_t>(kNoExchange, [&] {
    if (record == nullptr) return kNoExchange;
    return RunExchange(
        {.command = 304},
        [&](MemoryStream& s) {
          // Overwrites any account the caller put in the record.
          record->accountId = Account();
          AppendRecord(s, *record);
        },
        [&](std::span<const uint8_t> bytes) {
          const auto status = ReplyStatus(bytes);
          if (!status) return kNoReply;
          // Only status 0 clears and refills the record; a nonzero status leaves it untouched and
          // is returned as the result.
          if (*status == 0) ClearAndCopyReply(*record, AfterStatus(bytes));
          return *status;
        });
  });
}

int32_t GetMesInfo(GetMesInfoReply* record) {
  return Guarded<int32_t>(kNoExchange, [&] {
    if (record == nullptr) return kNoExchange;
    // Uses the message channel's own connection and busy flag, so it does not wait for the main
    // connection; it returns 4 if that channel has no connection.
    const ExchangeRow row{.command = 310, .policy = Policy::Wait, .channel = Channel::Message,
                          .transport = Transport::Second};
    return RunExchange(
        row,
        [&](MemoryStream& s) {
          record->accountId = Account();
          AppendRecord(s, *record);
          // Stays -1 ("no message") unless the reply overwrites it.
          record->accountId = -1;
        },
        [&](std::span<const uint8_t> bytes) {
          // The whole reply is copied from its first byte, so an empty reply leaves accountId at
          // -1.
          CopyReply(*record, bytes);
          return kDone;
        });
  });
}

int32_t GetCusInfo(GetCusInfoRequest* record, int32_t commandCode, bool waitForReply,
                   TessinConnection* connection) {
  return Guarded<int32_t>(kNoExchange, [&] {
    if (record == nullptr) return kNoExchange;
    // With waitForReply false, the request is sent and one unread reply is marked, so the next
    // exchange on that connection reads it away; -1 is then returned.
    const ExchangeRow row{.command = commandCode, .transport = Transport::Third,
                          .supplied = connection, .suppliedTakesCustomerEndpoint = true,
                          .readsReply = waitForReply, .answeredAnyway = true,
                          .resultWithoutReply = kNoResult};
    // The same record is both the request and the reply target, and no fingerprint is filled in.
    return CustomerLookUp(row, *record, *record, false);
  });
}

int32_t GetCusInfoByNGBOSS(GetCusInfoByNGBOSSRequest* request, GetCusInfoByNGBOSSReply* reply,
                           TessinConnection* connection) {
  return Guarded<int32_t>(kNoExchange, [&] {
    if (request == nullptr || reply == nullptr) return kNoExchange;
    // The connection, whether the caller's or the customer one, is dropped when the look-up ends,
    // whether it succeeded or not. A caller's connection keeps its own endpoint.
    const ExchangeRow row{.command = 306, .supplied = connection, .disconnectAfter = true};
    return CustomerLookUp(row, *request, *reply, true);
  });
}

}  // extern "C"
