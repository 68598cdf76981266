// Building replies, and the refusal a handler throws from anywhere inside a
// transaction: throwing it rolls back whatever the transaction wrote.
#pragma once

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>

#include "common/records.h"
#include "server/dispatch.h"

namespace marlo::topupd {

class Refused : public std::runtime_error {
 public:
  Refused(int32_t status, std::string message, int32_t value = 0)
      : std::runtime_error(message), status_(status), value_(value) {}
  int32_t status() const { return status_; }
  int32_t value() const { return value_; }  // goes to offset 4 of a sale reply

 private:
  int32_t status_;
  int32_t value_;
};

// A sale reply carrying only a result code, a value and a message (UTF-8).
AddMoneyReply SaleRefusal(int32_t status, std::string_view message, int32_t value = 0);
AddMoneyReply SaleRefusal(const Refused& refused);

Reply SaleReply(const AddMoneyReply& reply);
// A result code alone; the message only goes to the log.
Reply StatusReply(int32_t status, std::string_view note = {});

template <typename Record>
Reply StatusRecordReply(int32_t status, const Record& record) {
  Reply r;
  r.bytes.resize(sizeof(int32_t) + sizeof(Record));
  std::memcpy(r.bytes.data(), &status, sizeof status);
  std::memcpy(r.bytes.data() + sizeof status, &record, sizeof(Record));
  r.status = std::to_string(status);
  return r;
}

template <typename Record>
Reply RecordReply(const Record& record, std::string status = "0") {
  Reply r;
  r.bytes.assign(reinterpret_cast<const char*>(&record), sizeof(Record));
  r.status = std::move(status);
  return r;
}

// Copies the request body into a zeroed record (the dispatch table has checked its size).
template <typename Record>
Record BodyAs(const Request& request) {
  Record r{};
  CopyInto(r, std::string_view(reinterpret_cast<const char*>(request.body.data()),
                               request.body.size()));
  return r;
}

// Runs a handler body that answers with a sale reply inside one write
// transaction; a Refused thrown from it becomes the reply, with nothing written.
// Account movements (deposit cards, commission) also carry the message at
// offset 18, where their windows read it.
template <typename F>
Reply SaleTransaction(Services& services, F&& body, bool messageAt18 = false) {
  AddMoneyReply reply{};
  try {
    reply = services.db.Write(body);
  } catch (const Refused& refused) {
    reply = SaleRefusal(refused);
  }
  if (messageAt18) {
    const std::string_view gbk(reply.message, strnlen(reply.message, sizeof reply.message));
    std::memcpy(reply.text1, gbk.data(), GbkCutLength(gbk, sizeof reply.text1 - 1));
  }
  return SaleReply(reply);
}

}  // namespace marlo::topupd
