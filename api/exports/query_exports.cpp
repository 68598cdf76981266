// Lists, pages and counts: recordset replies loaded into the caller's query.
#include "api/channel/exchange.h"
#include "api/channel/wire.h"
#include "api/exports/guard.h"
#include "api/exports/request_text.h"
#include "api/recordset/load_query.h"
#include "tessin/tessin.h"

using namespace marlo;

namespace {

// Read at each call, so each request carries whichever account is current.
int32_t Account() { return Session().accountId.load(); }

// A recordset exchange whose body is written by `body`.
template <typename Body>
int32_t Recordset(const ExchangeRow& row, DataSet* query, Body&& body) {
  // A null query fails with 4 before any connection is taken; otherwise LoadQueryFromReply's
  // result is the export's result.
  if (query == nullptr) return kNoExchange;
  return RunExchange(row, body, [&](std::span<const uint8_t> reply) {
    return LoadQueryFromReply(*query, reply);
  });
}

int32_t Catalog(int32_t command, DataSet* query) {
  // Sends no body and uses the default row: the main connection, or a fresh one when it is busy on
  // entry.
  return Recordset({.command = command}, query, [](MemoryStream&) {});
}

int32_t Page(int32_t command, int32_t page, const char* filter, DataSet* query, bool appendAccount,
             bool separate) {
  if (query == nullptr) return kNoExchange;
  const auto text = RequestText(filter, appendAccount, Account());
  // When RequestText yields nothing, the call returns 4 without sending.
  if (!text) return kNoExchange;
  // With separate true a fresh connection is always opened; otherwise one is opened only when the
  // main connection is busy on entry.
  const ExchangeRow row{.command = command, .policy = Policy::SeparateOnRequest,
                        .separateRequested = separate};
  return Recordset(row, query, [&](MemoryStream& s) {
    // The page goes first as an int32, and the filter text then runs to the end of the request.
    AppendInt(s, page);
    AppendText(s, *text);
  });
}

int32_t Count(int32_t command, const char* filter, GetJFRecordNumReply* reply, bool appendAccount) {
  if (reply == nullptr) return kNoExchange;
  const auto text = RequestText(filter, appendAccount, Account());
  if (!text) return kNoExchange;
  return RunExchange(
      {.command = command}, [&](MemoryStream& s) { AppendText(s, *text); },
      [&](std::span<const uint8_t> bytes) {
        const auto status = ReplyStatus(bytes);
        if (!status) return kNoReply;
        if (*status != 0) return kStatusNotZero;  // the caller's buffer stays as it was
        // Copied without clearing, so a count record shorter than the buffer leaves its tail
        // unchanged.
        CopyReply(*reply, AfterStatus(bytes));
        return kDone;
      });
}

}  // namespace

extern "C" {

uint8_t GetYYS(int32_t value, TessinQuery query) {
  return Guarded<uint8_t>(kNoExchange, [&] {
    // The only list here that waits for the main connection rather than opening a separate one.
    return Recordset({.command = 151, .policy = Policy::Wait}, query,
                     [&](MemoryStream& s) { AppendInt(s, value); });
  });
}

uint8_t GetAccountRestMoney(int32_t, TessinQuery query, int32_t commandCode, bool separate) {
  return Guarded<uint8_t>(kNoExchange, [&] {
    // Before InitAPI this returns 0 without touching the query. The first argument is ignored, and
    // the session's account is sent instead.
    if (!Session().Initialised()) return kDone;
    const ExchangeRow row{.command = commandCode, .policy = Policy::SeparateOnRequest,
                          .separateRequested = separate};
    return Recordset(row, query, [](MemoryStream& s) { AppendInt(s, Account()); });
  });
}

uint8_t GetCZRecord(int32_t, int32_t page, const char* filter, TessinQuery query, bool appendAccount,
                    bool separate) {
  return Guarded<uint8_t>(kNoExchange,
                          [&] { return Page(153, page, filter, query, appendAccount, separate); });
}

uint8_t GetJFRecord(int32_t, int32_t page, const char* filter, TessinQuery query, int32_t commandCode,
                    bool appendAccount, bool separate) {
  return Guarded<uint8_t>(kNoExchange, [&] {
    // Returns the same early 0 before InitAPI; GetCZRecord has no such check and returns 4 there.
    if (!Session().Initialised()) return kDone;
    return Page(commandCode, page, filter, query, appendAccount, separate);
  });
}

uint8_t GetJFRecordNum(int32_t, const char* filter, GetJFRecordNumReply* reply, int32_t commandCode,
                       bool appendAccount) {
  return Guarded<uint8_t>(kNoExchange, [&] { return Count(commandCode, filter, reply, appendAccount); });
}

uint8_t GetCZRecordNum(int32_t, const char* filter, GetCZRecordNumReply* reply, bool appendAccount) {
  // The same count exchange as GetJFRecordNum, with the command fixed at 157.
  return Guarded<uint8_t>(kNoExchange, [&] { return Count(157, filter, reply, appendAccount); });
}

uint8_t GetJFXM(TessinQuery query) {
  return Guarded<uint8_t>(kNoExchange, [&] { return Catalog(162, query); });
}

uint8_t GetCardType(TessinQuery query) {
  return Guarded<uint8_t>(kNoExchange, [&] { return Catalog(171, query); });
}

uint8_t GetCity(TessinQuery query) {
  return Guarded<uint8_t>(kNoExchange, [&] { return Catalog(174, query); });
}

uint8_t GetYYSTC(TessinQuery query) {
  return Guarded<uint8_t>(kNoExchange, [&] { return Catalog(175, query); });
}

int32_t GetFXSRecord(TessinQuery query) {
  return Guarded<int32_t>(kNoExchange, [&] {
    return Recordset({.command = 185}, query, [](MemoryStream& s) { AppendInt(s, Account()); });
  });
}

int32_t OpenAndExec(TessinQuery query, int32_t commandCode, const char* sql) {
  return Guarded<int32_t>(kNoExchange, [&] {
    constexpr int32_t kOpen = 177;
    // Only command 177 loads a recordset, so only it needs a query; any other command may pass
    // null.
    if (commandCode == kOpen && query == nullptr) return kNoExchange;
    // The statement uses the same buffer limit as filters, without the account appended to its
    // text.
    const auto text = RequestText(sql, false, 0);
    if (!text) return kNoExchange;
    return RunExchange(
        {.command = commandCode},
        [&](MemoryStream& s) {
          // The account goes first so that the server can confine the statement to it.
          AppendInt(s, Account());
          AppendText(s, *text);
        },
        [&](std::span<const uint8_t> bytes) {
          // An empty reply gives 5 for every command, before the command decides how the bytes are
          // read.
          if (bytes.empty()) return kEmptyReply;
          if (commandCode == kOpen) return LoadQueryFromReply(*query, bytes);
          // Other commands return the reply's status as it is, and a reply of one to three bytes
          // gives 7.
          return ReplyStatus(bytes).value_or(kNoReply);
        });
  });
}

}  // extern "C"
