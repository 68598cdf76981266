#include "api/channel/exchange.h"

#include <memory>

#include "api/channel/busy_flag.h"
#include "api/channel/message_pump.h"

namespace marlo {
namespace {

// The connection an exchange runs on: a session connection (kept alive by a
// shared reference), the caller's own, or a separate one that dies with it.
struct ChosenConnection {
  std::shared_ptr<TcpClient> shared;
  std::unique_ptr<TcpClient> separate;
  TcpClient* connection = nullptr;
};

std::unique_ptr<TcpClient> SeparateConnection() {
  const Endpoint e = Session().EndpointOf(Channel::Main);
  return std::make_unique<TcpClient>(e.host, e.port, e.readTimeoutMs);
}

bool Choose(const ExchangeRow& row, const std::shared_ptr<TcpClient>& main, ChosenConnection& out) {
  bool separate = false;
  switch (row.policy) {
    case Policy::Wait:
      if (row.supplied != nullptr) {
        out.connection = row.supplied;
        return true;
      }
      out.shared = row.channel == Channel::Main ? main : Session().Connection(row.channel);
      out.connection = out.shared.get();
      return out.connection != nullptr;
    case Policy::SeparateOnRequest:
      separate = row.separateRequested || main->Tag().load() == 1;
      break;
    case Policy::SeparateIfBusy:
      separate = main->Tag().load() == 1;
      break;
  }
  if (separate) {
    out.separate = SeparateConnection();
    out.connection = out.separate.get();
  } else {
    out.shared = main;
    out.connection = main.get();
  }
  return true;
}

// A caller's connection aimed elsewhere takes the customer connection's address.
void AdoptCustomerEndpoint(TcpClient& connection) {
  const Endpoint e = Session().EndpointOf(Channel::Customer);
  if (connection.Port() == e.port) return;
  connection.Disconnect();
  connection.SetHost(e.host);
  connection.SetPort(e.port);
  connection.SetReadTimeout(e.readTimeoutMs);
}

// Drops the connection when the exchange needs it dropped, however it ends.
struct DisconnectOnExit {
  TcpClient* connection;
  bool active;
  ~DisconnectOnExit() {
    if (active) connection->Disconnect();
  }
};

// Reads away the replies nobody waited for. False when they do not come: the
// connection's stream is then out of step and has to be dropped.
bool SkipUnreadReplies(INetTran& transport, TcpClient& connection) {
  while (connection.UnreadReplies() > 0) {
    MemoryStream stale;
    if (!transport.ReceiveStream(stale, connection)) return false;
    connection.ReadUnreadReply();
  }
  return true;
}

}  // namespace

int32_t RunExchange(const ExchangeRow& row, FunctionRef<void(MemoryStream&)> writeBody,
                    FunctionRef<int32_t(std::span<const uint8_t>)> decode) {
  const std::shared_ptr<TcpClient> main = Session().Connection(Channel::Main);
  const TransportRef transport = Session().TransportOf(row.transport);
  if (!main || !transport) return kNoExchange;  // not initialised

  ChosenConnection chosen;
  if (!Choose(row, main, chosen)) return kNoExchange;
  TcpClient& connection = *chosen.connection;

  if (!TakeBusyFlag(connection.Tag(), Session().timeoutMs.load(), row.pumpWhileWaiting)) {
    return kNoExchange;
  }
  const BusyFlagHold hold(connection.Tag());
  const DisconnectOnExit dropAfter{&connection, row.disconnectAfter};
  bool sent = false;
  try {
    if (row.supplied != nullptr && row.suppliedTakesCustomerEndpoint) AdoptCustomerEndpoint(connection);
    if (AntiFreeze()) connection.SetWaitHook(PumpDuringSocketWait);
    if (connection.UnreadReplies() > 0 && connection.Connected() && !SkipUnreadReplies(*transport.get(), connection))
      connection.Disconnect();
    if (!connection.Connected() && !connection.Connect(kConnectOnDemandTimeoutMs)) return kNoExchange;

    MemoryStream request;
    request.WriteValue(row.command);
    writeBody(request);
    if (!transport->SendStream(request, connection)) {
      connection.Disconnect();
      return row.sendFailedResult;
    }
    sent = true;
    if (!row.readsReply) {
      if (row.answeredAnyway) connection.AddUnreadReply();
      return row.resultWithoutReply;
    }

    MemoryStream reply;
    if (!transport->ReceiveStream(reply, connection)) {
      connection.Disconnect();
      return kNoReply;
    }
    return decode(reply.Bytes());
  } catch (...) {
    // Out of memory or the like: the connection's state is unknown.
    connection.Disconnect();
    return sent ? kNoReply : row.sendFailedResult;
  }
}

}  // namespace marlo
