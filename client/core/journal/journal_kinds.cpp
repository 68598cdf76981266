/*
 * One table of sale kinds holds each member, its stored text, its operator's name and a top-up
 * mark; the look-ups scan it in order. The marketplace kind is outside the table and is checked
 * first by the name and top-up look-ups.
 */
#include "client/core/journal/journal_kinds.h"

#include <vector>

namespace marlo {
namespace {

struct KindRow {
  SaleMember member;
  const char* kind;
  const char* name;
  bool topUp;
};

const std::vector<KindRow>& Rows() {
  using M = SaleMember;
  // Built once, on first use.
  static const std::vector<KindRow> rows = {
      {M::QuickTopUpMain, "quick", "快速充值", true},
      {M::QuickTopUpProvince, "quick-province", "快速充值", true},
      {M::PhoneTopUp, "topup", "话费代缴", true},
      {M::BillItem, "bill", "缴费项目", false},
      {M::RechargeCard, "card", "充值卡", false},
      {M::GameCard, "game-card", "游戏点卡", false},
      {M::QQService, "qq", "QQ业务", false},
      {M::NumberCard, "number-card", "选号入网", false},
      {M::Bid, "bid", "号码竞拍", false},
      {M::Business, "business", "业务办理", false},
      {M::BatchTopUp, "batch", "批量缴费", true},
      {M::Goods, "goods", "商品销售", false},
  };
  return rows;
}

}  // namespace

const char* JournalKindOf(SaleMember member) {
  for (const KindRow& row : Rows())
    if (row.member == member) return row.kind;
  // A member missing from the table is stored as "sale", which counts as no top-up and is shown as
  // stored.
  return "sale";
}

QString JournalKindName(const std::string& kind) {
  if (kind == kMarketJournalKind) return QStringLiteral("淘宝自动发货");
  for (const KindRow& row : Rows())
    if (kind == row.kind) return QString::fromUtf8(row.name);
  return QString::fromStdString(kind);
}

bool IsTopUpKind(const std::string& kind) {
  if (kind == kMarketJournalKind) return true;
  for (const KindRow& row : Rows())
    if (kind == row.kind) return row.topUp;
  return false;
}

}  // namespace marlo
