// Each area of the protocol adds its rows to the dispatch tables here. A new
// area is a new handler file and one more call in ports.cpp.
#pragma once

#include "server/dispatch.h"

namespace marlo::topupd {

// Main port.
void RegisterSessionHandlers(DispatchTable& table);          // 150, 187, 301, 313
void RegisterTopUpHandlers(DispatchTable& table);            // 0
void RegisterPaymentItemHandlers(DispatchTable& table);      // 6, 11
void RegisterCardHandlers(DispatchTable& table);             // 9
void RegisterNumberHandlers(DispatchTable& table);           // 7, 19
void RegisterBusinessHandlers(DispatchTable& table);         // 18
void RegisterGoodsHandlers(DispatchTable& table);            // 20
void RegisterReversalHandlers(DispatchTable& table);         // 1
void RegisterAccountHandlers(DispatchTable& table);          // 2, 12, 14, 155, 161
void RegisterSubDistributorHandlers(DispatchTable& table);   // 15, 16, 17
void RegisterMessageHandlers(DispatchTable& table);          // 8, 309
void RegisterInfoHandlers(DispatchTable& table);             // 5, 305
void RegisterCatalogHandlers(DispatchTable& table);          // 151, 162, 171, 174, 175
void RegisterRecordCountHandlers(DispatchTable& table);      // 156, 157, 163 ... 183
void RegisterRecordPageHandlers(DispatchTable& table);       // 153, 154, 164 ... 184, 176
void RegisterAccountListHandlers(DispatchTable& table);      // 152, 185
void RegisterOpenExecHandlers(DispatchTable& table);         // 177, 178
void RegisterBulletinHandlers(DispatchTable& table);         // 302, 303
void RegisterCustomerHandlers(DispatchTable& table);         // 307 (customer look-up), 306
void RegisterPaymentConfigHandlers(DispatchTable& table);    // 304
void RegisterSaleLookupHandlers(DispatchTable& table);       // 320 (ours: a sale by SaleSeq and attempt)

// Message port.
void RegisterServerMessageHandlers(DispatchTable& table);    // 310

// Update port.
void RegisterUpdateFileHandlers(DispatchTable& table);

}  // namespace marlo::topupd
