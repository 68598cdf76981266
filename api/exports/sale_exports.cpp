// Sales and account movements: a fixed-size record out, the 425-byte reply back.
#include "api/channel/exchange.h"
#include "api/channel/wire.h"
#include "api/exports/add_money.h"
#include "api/exports/guard.h"
#include "tessin/tessin.h"

namespace marlo {
namespace {

int32_t Account() { return Session().accountId.load(); }

// The library's fields are filled by `fill` just before the record is written,
// on the caller's copy (passed by value), so the caller's record never changes.
template <typename Request, typename Fill>
int32_t Sale(const ExchangeRow& row, Request request, AddMoneyReply* reply, Fill&& fill) {
  if (reply == nullptr) return kNoExchange;
  return RunExchange(
      row,
      [&](MemoryStream& s) {
        fill(request);
        AppendRecord(s, request);
      },
      [&](std::span<const uint8_t> bytes) {
        // A reply too short to carry the result code says nothing about the
        // sale: it may or may not have been booked, as when no reply comes.
        if (!ReplyStatus(bytes)) return kNoReply;
        // The server's result code is the caller's to read.
        ClearAndCopyReply(*reply, bytes);
        return kDone;
      });
}

template <typename Request>
int32_t SendOnly(const ExchangeRow& row, const Request& request) {
  return RunExchange(
      row, [&](MemoryStream& s) { AppendRecord(s, request); },
      [](std::span<const uint8_t>) { return kDone; });
}

// Records the library sends as the caller wrote them.
constexpr auto FillNothing = [](auto&) {};

template <size_t N>
void WriteFingerprint(char (&field)[N]) {
  SetRaw(field, Session().Fingerprint());
}

}  // namespace

int32_t SendAddMoney(AddMoneyRequest request, AddMoneyReply& reply, int32_t command, bool separate) {
  // A failed send is reported as 7 too: the caller then asks the operator to
  // check the records instead of retrying a sale that may have gone through.
  const ExchangeRow row{.command = command, .policy = Policy::SeparateOnRequest,
                        .separateRequested = separate, .sendFailedResult = kNoReply};
  return Sale(row, request, &reply, [](AddMoneyRequest& r) {
    if (r.accountId == 0) r.accountId = Account();
    WriteFingerprint(r.fingerprint);
  });
}

}  // namespace marlo

using namespace marlo;

extern "C" {

uint8_t AddMoney(AddMoneyRequest request, AddMoneyReply* reply, int32_t commandCode, bool separate) {
  return Guarded<uint8_t>(kNoReply, [&] {
    if (!Session().Initialised()) return kDone;
    if (reply == nullptr) return kNoExchange;
    return SendAddMoney(request, *reply, commandCode, separate);
  });
}

uint8_t FindSale(int32_t saleSeq, uint8_t attempt, AddMoneyReply* reply) {
  return Guarded<uint8_t>(kNoExchange, [&] {
    AddMoneyRequest request{};
    request.saleSeq = saleSeq;
    request.attempt = attempt;
    return Sale({.command = 320}, request, reply, [](AddMoneyRequest& r) {
      r.accountId = Account();
      WriteFingerprint(r.fingerprint);
    });
  });
}

uint8_t AddMQF(AddMQFRequest request, AddMQFReply* reply, int32_t commandCode) {
  return Guarded<uint8_t>(kNoExchange, [&] {
    return Sale({.command = commandCode}, request, reply,
                [](AddMoneyRequest& r) { WriteFingerprint(r.fingerprint); });
  });
}

uint8_t AddPhoneMoneyCard(AddPhoneMoneyCardRequest request, AddPhoneMoneyCardReply* reply) {
  return Guarded<uint8_t>(kNoExchange, [&] {
    return Sale({.command = 9}, request, reply,
                [](AddMoneyRequest& r) { WriteFingerprint(r.fingerprint); });
  });
}

uint8_t AddPhoneNum(AddPhoneNumRequest request, AddPhoneNumReply* reply) {
  return Guarded<uint8_t>(kNoExchange, [&] {
    return Sale({.command = 7}, request, reply,
                [](AddPhoneNumRequest& r) { WriteFingerprint(r.base.fingerprint); });
  });
}

uint8_t FXMoney(FXMoneyRequest request, FXMoneyReply* reply, int32_t commandCode) {
  return Guarded<uint8_t>(kNoExchange,
                          [&] { return Sale({.command = commandCode}, request, reply, FillNothing); });
}

uint8_t AddLeaveMes(AddLeaveMesRequest request, AddLeaveMesReply* reply) {
  return Guarded<uint8_t>(kNoExchange,
                          [&] { return Sale({.command = 8}, request, reply, FillNothing); });
}

int32_t AddFXS(AddFXSRequest request, AddFXSReply* reply) {
  return Guarded<int32_t>(kNoExchange, [&] {
    return Sale({.command = 15}, request, reply, [](AddFXSRequest& r) { r.id = Account(); });
  });
}

int32_t FXSAddMoney(FXSAddMoneyRequest request, FXSAddMoneyReply* reply) {
  return Guarded<int32_t>(kNoExchange, [&] {
    return Sale({.command = 16}, request, reply, [](FXSAddMoneyRequest& r) {
      r.accountId = Account();
      WriteFingerprint(r.fingerprint);
    });
  });
}

int32_t UpdateFXS(UpdateFXSRequest request, UpdateFXSReply* reply) {
  return Guarded<int32_t>(kNoExchange,
                          [&] { return Sale({.command = 17}, request, reply, FillNothing); });
}

int32_t GetYYSID(GetYYSIDRequest request, GetYYSIDReply* reply) {
  return Guarded<int32_t>(kNoExchange,
                          [&] { return Sale({.command = 5}, request, reply, FillNothing); });
}

int32_t MangSendInfo(MangSendInfoRequest request) {
  return Guarded<int32_t>(kNoExchange, [&] {
    return SendOnly({.command = 305, .policy = Policy::Wait, .readsReply = false}, request);
  });
}

int32_t AddMesInfo(AddMesInfoRequest request) {
  return Guarded<int32_t>(kNoExchange,
                          [&] { return SendOnly({.command = 309, .readsReply = false}, request); });
}

}  // extern "C"
