// The catalogs the client loads into its shared lists: carriers (151; the
// request's value is not used), payment items (162), card types (171), cities
// (174) and plans (175).
#include "server/handlers/catalog_lists.h"
#include "server/handlers/handlers.h"

namespace marlo::topupd {

void RegisterCatalogHandlers(DispatchTable& table) {
  table.Add(151, {HandleList<CarrierList>, ReplyForm::Recordset, kAnyBodySize, false});
  table.Add(162, {HandleList<PaymentItemList>, ReplyForm::Recordset, kAnyBodySize, false});
  table.Add(171, {HandleList<CardTypeList>, ReplyForm::Recordset, kAnyBodySize, false});
  table.Add(174, {HandleList<CityList>, ReplyForm::Recordset, kAnyBodySize, false});
  table.Add(175, {HandleList<PlanList>, ReplyForm::Recordset, kAnyBodySize, false});
}

}  // namespace marlo::topupd
