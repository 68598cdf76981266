// Setting up and tearing down the session, and the small housekeeping calls.
#include <algorithm>
#include <memory>

#include "api/channel/busy_flag.h"
#include "api/channel/message_pump.h"
#include "api/channel/return_codes.h"
#include "api/channel/server_session.h"
#include "api/exports/guard.h"
#include "brevik/tls_settings.h"
#include "common/text.h"
#include "tessin/tessin.h"

namespace marlo {
namespace {

// Converts seconds to milliseconds, clamping first so the product fits in int32. A negative value
// becomes 0, and 3,000,000 s is clamped to 2,147,483 s, which gives 2,147,483,000 ms.
int32_t TimeoutMs(int32_t seconds) {
  return std::clamp(seconds, 0, INT32_MAX / 1000) * 1000;
}

// Runs fn on a session connection while holding its busy flag, so that it is
// never reconfigured under a running exchange. False when it stayed busy.
template <typename F>
bool WithConnectionHeld(TcpClient& connection, bool pump, F&& fn) {
  // The wait for the flag is bounded by the session's stored time-out. The pump argument is passed
  // on to TakeBusyFlag unchanged.
  if (!TakeBusyFlag(connection.Tag(), Session().timeoutMs.load(), pump)) return false;
  const BusyFlagHold hold(connection.Tag());
  fn(connection);
  return true;
}

// Asks GetNetTran for a transport and hands it to the session through TransportRef::Adopt. Returns
// false when GetNetTran returns non-zero or leaves the pointer null.
bool ObtainTransport(Transport which) {
  INetTran* t = nullptr;
  if (GetNetTran(&t, 0, "127.0.0.1", 1234, 1) != 0 || t == nullptr) return false;
  Session().SetTransport(which, TransportRef::Adopt(t));
  return true;
}

// Creates all three connections with their endpoints. Customer uses the main host and port. The
// message connection gets its own port.
bool FirstInit(const std::string& host, int32_t mainPort, int32_t timeoutMs, int32_t messagePort) {
  ServerSession& s = Session();
  s.timeoutMs.store(timeoutMs);
  const Endpoint mainEnd{host, mainPort, timeoutMs};
  const Endpoint messageEnd{host, messagePort, timeoutMs};
  auto main = std::make_shared<TcpClient>(host, mainPort, timeoutMs);
  auto customer = std::make_shared<TcpClient>(host, mainPort, timeoutMs);
  s.SetEndpoint(Channel::Main, mainEnd);
  s.SetEndpoint(Channel::Customer, mainEnd);
  s.SetEndpoint(Channel::Message, messageEnd);
  s.SetConnection(Channel::Main, main);
  s.SetConnection(Channel::Customer, customer);
  s.SetConnection(Channel::Message, std::make_shared<TcpClient>(host, messagePort, timeoutMs));

  // An existing first transport is kept as it is, while the second and third are requested again
  // on every first-time setup.
  if (!s.TransportOf(Transport::First) && !ObtainTransport(Transport::First)) return false;
  if (!ObtainTransport(Transport::Second) || !ObtainTransport(Transport::Third)) return false;
  // The message connection stays closed until the first message poll.
  return main->Connect(timeoutMs) && customer->Connect(timeoutMs);
}

// Re-points the existing connections. Each one is disconnected under its busy flag, then given the
// new host and port. Only the main connection is reconnected here.
bool LaterInit(const std::string& host, int32_t mainPort, int32_t timeoutMs, int32_t messagePort) {
  ServerSession& s = Session();
  const auto main = s.Connection(Channel::Main);
  const auto customer = s.Connection(Channel::Customer);
  const auto message = s.Connection(Channel::Message);
  const auto drop = [](TcpClient& c) { c.Disconnect(); };
  // A connection still busy past the time-out ends the call before the endpoints change, though
  // connections dropped earlier in this chain stay dropped. A main connection found connected
  // again also ends it.
  if (!WithConnectionHeld(*main, false, drop) || !WithConnectionHeld(*customer, false, drop) ||
      !WithConnectionHeld(*message, false, drop) || main->Connected()) {
    return false;
  }
  // The new time-out is stored only after all three drops succeed.
  s.timeoutMs.store(timeoutMs);
  // Read time-outs keep the values the connections were created with.
  s.SetEndpoint(Channel::Main, {host, mainPort, main->ReadTimeout()});
  s.SetEndpoint(Channel::Customer, {host, mainPort, customer->ReadTimeout()});
  s.SetEndpoint(Channel::Message, {host, messagePort, message->ReadTimeout()});
  bool connected = false;
  // held is false when main was busy again by this point; connected then stays false.
  const bool held = WithConnectionHeld(*main, false, [&](TcpClient& c) {
    c.SetHost(host);
    c.SetPort(mainPort);
    connected = c.Connect(timeoutMs);
  });
  // Whether the customer and message connections could be held does not affect the result.
  WithConnectionHeld(*customer, false, [&](TcpClient& c) {
    c.SetHost(host);
    c.SetPort(mainPort);
  });
  WithConnectionHeld(*message, false, [&](TcpClient& c) {
    c.SetHost(host);
    c.SetPort(messagePort);
  });
  return held && connected;
}

}  // namespace
}  // namespace marlo

using namespace marlo;

extern "C" {

// The setup mutex serialises this with CloseAPI. The account id is reset to 0 first, so sale fills
// do not reuse the previous login's account.
bool InitAPI(const char* host, int32_t mainPort, int32_t timeoutSeconds, int32_t messagePort) {
  return Guarded(false, [&] {
    std::lock_guard setup(Session().SetupMutex());
    Session().accountId.store(0);
    const std::string trimmed = Trim(host != nullptr ? host : "");
    const int32_t timeoutMs = TimeoutMs(timeoutSeconds);
    // Initialised() decides between creating the connections and re-pointing the ones that exist.
    if (!Session().Initialised()) return FirstInit(trimmed, mainPort, timeoutMs, messagePort);
    return LaterInit(trimmed, mainPort, timeoutMs, messagePort);
  });
}

// Returns true even when a connection stayed busy and was not disconnected.
bool CloseAPI(bool release) {
  return Guarded(true, [&] {
    std::lock_guard setup(Session().SetupMutex());
    for (Channel c : {Channel::Main, Channel::Customer, Channel::Message}) {
      const auto connection = Session().Connection(c);
      if (!connection) continue;
      // A connection still busy past the time-out is left to its exchange;
      // once released here, it closes when that exchange lets go of it.
      WithConnectionHeld(*connection, false, [](TcpClient& conn) { conn.Disconnect(); });
      // With release, the slot is emptied even when the connection could not be held.
      if (release) Session().SetConnection(c, nullptr);
    }
    if (release) SetAntiFreeze(false);
    return true;
  });
}

// Fails when there is no main connection, when it stays busy, or when connecting fails. This call
// takes the flag with the pump argument set to true.
bool ConnectToServer(void) {
  return Guarded(false, [] {
    const auto main = Session().Connection(Channel::Main);
    if (!main) return false;
    bool ok = false;
    WithConnectionHeld(*main, true, [&](TcpClient& c) {
      // A connection that is already up is reused. Otherwise it connects with the on-demand
      // time-out, not the one given to InitAPI.
      ok = c.Connected() || c.Connect(kConnectOnDemandTimeoutMs);
    });
    return ok;
  });
}

bool DisConnectFromServer(void) {
  return Guarded(true, [] {
    if (const auto main = Session().Connection(Channel::Main)) {
      WithConnectionHeld(*main, true, [](TcpClient& c) { c.Disconnect(); });
    }
    return true;
  });
}

// Reads the flag without taking it, and returns 0 before InitAPI has created the main connection.
uint8_t GetTcpCliState(void) {
  return Guarded<uint8_t>(0, [] {
    const auto main = Session().Connection(Channel::Main);
    return main ? main->Tag().load() : 0;
  });
}

int32_t GetViso(void) { return 7; }

void InitIdAntiFreeze(void) { SetAntiFreeze(true); }

void SetMessagePump(void (*pump)(void)) { SetPump(pump); }

void SetTransportSecurity(const char* caFile, bool insecurePlaintext) {
  Guarded(0, [&] {
    // A null CA file is passed on as an empty string.
    SetTlsSettings({caFile != nullptr ? caFile : "", insecurePlaintext});
    return 0;
  });
}

// Returns 0 before InitAPI has created the main connection.
int32_t GetTlsFailure(void) {
  return Guarded<int32_t>(0, [] {
    const auto main = Session().Connection(Channel::Main);
    return main ? static_cast<int32_t>(main->TlsFailureKind()) : 0;
  });
}

}  // extern "C"
