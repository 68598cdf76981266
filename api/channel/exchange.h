// The one exchange every server call performs: choose a connection, wait for
// it, connect it if needed, send the command code and body, receive one reply,
// decode it. Each export is a row that configures this skeleton.
#pragma once

#include <cstdint>
#include <span>

#include "api/channel/function_ref.h"
#include "api/channel/return_codes.h"
#include "api/channel/server_session.h"
#include "brevik/memory_stream.h"

namespace marlo {

enum class Policy {
  // Always the row's channel (or the caller's connection), waiting while busy.
  Wait,
  // A short-lived connection of its own when the main one is busy on entry.
  SeparateIfBusy,
  // As SeparateIfBusy, and also whenever the caller asks for one.
  SeparateOnRequest,
};

struct ExchangeRow {
  int32_t command = 0;
  Policy policy = Policy::SeparateIfBusy;
  Channel channel = Channel::Main;       // for Policy::Wait
  Transport transport = Transport::First;
  bool pumpWhileWaiting = true;          // false: the wait ignores the message pump
  bool separateRequested = false;        // the caller's "separate" argument (SeparateOnRequest)
  TcpClient* supplied = nullptr;         // a caller's own connection (Wait only)
  bool suppliedTakesCustomerEndpoint = false;  // ... re-pointed at the customer endpoint when its port differs
  bool readsReply = true;                // false: done once the request is sent
  bool answeredAnyway = false;           // ... although the server still answers it
  int32_t resultWithoutReply = kDone;
  int32_t sendFailedResult = kNoExchange;
  bool disconnectAfter = false;          // drop the connection after every exchange
};

// writeBody appends what follows the command code; decode turns the reply's
// bytes into the export's result. Both run while the connection is held.
int32_t RunExchange(const ExchangeRow& row, FunctionRef<void(MemoryStream&)> writeBody,
                    FunctionRef<int32_t(std::span<const uint8_t>)> decode);

}  // namespace marlo
