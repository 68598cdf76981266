#include "server/ports.h"

#include "server/handlers/handlers.h"

namespace marlo::topupd {

DispatchTable MainPortTable() {
  DispatchTable t;
  RegisterSessionHandlers(t);
  RegisterTopUpHandlers(t);
  RegisterPaymentItemHandlers(t);
  RegisterCardHandlers(t);
  RegisterNumberHandlers(t);
  RegisterBusinessHandlers(t);
  RegisterGoodsHandlers(t);
  RegisterReversalHandlers(t);
  RegisterAccountHandlers(t);
  RegisterSubDistributorHandlers(t);
  RegisterMessageHandlers(t);
  RegisterInfoHandlers(t);
  return t;
}

// The message port serves the message poll, which is added with the messages
// to accounts; until then every request there is an unknown command.
DispatchTable MessagePortTable() { return DispatchTable(); }

DispatchTable UpdatePortTable() {
  DispatchTable t;
  RegisterUpdateFileHandlers(t);
  return t;
}

}  // namespace marlo::topupd
