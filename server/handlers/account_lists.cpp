// Lists of accounts: the account statement (152: the caller's account and its
// sub-distributors' with balance, commission and query allowance) and the
// sub-distributor list (185) that the sub-distributor window edits and the
// record windows' "下 线" filters offer. The body of both is the caller's
// account id; another id is refused.
#include <cstring>

#include "server/handlers/handlers.h"
#include "server/handlers/recordset_reply.h"

namespace marlo::topupd {

namespace {

using namespace column_types;

const ListSpec& StatementList() {
  static const ListSpec list{
      "tJMYH", "(MainID = ?1 OR ParMainID = ?1)",
      {{"XM", kText, 50}, {"ZHJE", kMoney}, {"DiscountMoney", kMoney}, {"CXNum", kInt},
       {"EndDateTime", kTime}, {"YYZH", kText, 20}, {"ParMainID", kInt}, {"MainID", kInt}},
      "ParMainID <> 0, MainID"};
  return list;
}

// Everything the sub-distributor dialog edits. PW is the stored digest, which
// the dialog sends back unchanged when the password is not retyped.
const ListSpec& SubDistributorList() {
  static const ListSpec list{
      "tJMYH", "ParMainID = ?1",
      {{"YYZH", kText, 20},      {"XM", kText, 20},        {"LXDH", kText, 20},
       {"ZHJE", kMoney},         {"CXNum", kInt},          {"EndDateTime", kTime},
       {"Discount", kReal},      {"DZ", kText, 50},        {"MainID", kInt},
       {"PW", kText, 20},        {"IsActive", kFlag},      {"IsNeedCheckCli", kFlag},
       {"CliSnStr", kText, 40},  {"IdentNo", kText, 50},   {"FRDB", kText, 30},
       {"GSZCH", kText, 60},     {"DPLX", kText, 30},      {"WDWEB", kText, 50},
       {"QQNum", kText, 50},     {"TBNum", kText, 50},     {"MSNNum", kText, 50},
       {"IsHaveFindCus", kFlag}, {"FXSWeb", kText, 100},   {"ParMainID", kInt}},
      "MainID"};
  return list;
}

template <const ListSpec& (*List)()>
Reply HandleAccountList(Services& s, const Request& rq) {
  int32_t id = 0;
  if (rq.body.size() != sizeof id) {
    return RefusedRecordset(GuardRefused("body is not an account id"));
  }
  std::memcpy(&id, rq.body.data(), sizeof id);
  if (id != rq.accountId) {
    return RefusedRecordset(GuardRefused("account " + std::to_string(id) + " is not the caller's"));
  }
  return HandleList<List>(s, rq);
}

}  // namespace

void RegisterAccountListHandlers(DispatchTable& table) {
  table.Add(152, {HandleAccountList<StatementList>, ReplyForm::Recordset, kAnyBodySize, false});
  table.Add(185, {HandleAccountList<SubDistributorList>, ReplyForm::Recordset, kAnyBodySize, false});
}

}  // namespace marlo::topupd
