// The catalogs the client loads into its shared lists: carriers (151; the
// request's value is not used), payment items (162), card types (171), cities
// (174) and plans (175).
#include "server/handlers/catalog_lists.h"
#include "server/handlers/handlers.h"

namespace marlo::topupd {

namespace {

template <const ListSpec& (*List)()>
Reply HandleCatalog(Services& s, const Request& rq) {
  try {
    return RecordsetReply(
        s.db.Read([&](Connection& c) { return ListRecordset(c, List(), rq.accountId); }));
  } catch (const GuardRefused& e) {
    return RefusedRecordset(e);
  }
}

}  // namespace

void RegisterCatalogHandlers(DispatchTable& table) {
  table.Add(151, {HandleCatalog<CarrierList>, ReplyForm::Recordset, kAnyBodySize, false});
  table.Add(162, {HandleCatalog<PaymentItemList>, ReplyForm::Recordset, kAnyBodySize, false});
  table.Add(171, {HandleCatalog<CardTypeList>, ReplyForm::Recordset, kAnyBodySize, false});
  table.Add(174, {HandleCatalog<CityList>, ReplyForm::Recordset, kAnyBodySize, false});
  table.Add(175, {HandleCatalog<PlanList>, ReplyForm::Recordset, kAnyBodySize, false});
}

}  // namespace marlo::topupd
