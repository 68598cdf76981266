// The network's catalogs as lists: the same for every account, read by the
// catalog commands and by the client's own SELECT statements (command 177).
#pragma once

#include "server/handlers/recordset_reply.h"

namespace marlo::topupd {

const ListSpec& CarrierList();       // tYYS
const ListSpec& PaymentItemList();   // tTradeKind
const ListSpec& CardTypeList();      // tCardType, the types on sale
const ListSpec& CityList();          // tCity
const ListSpec& PlanList();          // tYYSTC
const ListSpec& BusinessTypeList();  // tSJYELX
const ListSpec& BankList();          // tBank
// vJMYH_Good: the caller's goods and every holder's public goods.
const ListSpec& GoodsList();

}  // namespace marlo::topupd
