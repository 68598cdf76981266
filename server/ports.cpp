/*
 * Builds the dispatch table of each of the three ports by letting handler families register into a
 * fresh table: the main port gets every client request family, while the message and update ports
 * get one family each.
 */
#include "server/ports.h"

#include "server/handlers/handlers.h"

namespace marlo::topupd {

// Each call builds a new table, so every listening port can be handed its own to keep.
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
  RegisterCatalogHandlers(t);
  RegisterRecordCountHandlers(t);
  RegisterRecordPageHandlers(t);
  RegisterAccountListHandlers(t);
  RegisterOpenExecHandlers(t);
  RegisterBulletinHandlers(t);
  RegisterCustomerHandlers(t);
  RegisterPaymentConfigHandlers(t);
  RegisterSaleLookupHandlers(t);
  return t;
}

// The message port serves the poll for messages from the network only.
DispatchTable MessagePortTable() {
  DispatchTable t;
  RegisterServerMessageHandlers(t);
  return t;
}

DispatchTable UpdatePortTable() {
  DispatchTable t;
  RegisterUpdateFileHandlers(t);
  return t;
}

}  // namespace marlo::topupd
