// How each kind of sale calls the server: one row per kind of sale. The
// procedure and the pages take the confirmation, the command code and the
// busy panel's text from here.
#include "client/payment/sale/sale_procedure.h"

namespace marlo {

const std::vector<SaleCallRow>& SaleCallRows() {
  using M = SaleMember;
  using C = ConfirmKind;
  const QString pay = QStringLiteral("缴费确认");
  const QString card = QStringLiteral("充值卡确认");
  const QString billBusy = QStringLiteral("正在提交缴费信息，请稍后......");
  const QString cardBusy = QStringLiteral("正在提交充值卡信息，请稍后......");
  static const std::vector<SaleCallRow> rows = {
      {M::PhoneTopUp, C::PaymentDialog, pay, 0, QStringLiteral("正在充值，请稍候......")},
      {M::BillItem, C::PaymentDialog, pay, 6, billBusy},
      {M::RechargeCard, C::PaymentDialog, card, -1, cardBusy},
      {M::GameCard, C::PaymentDialog, card, -1, cardBusy},
      {M::QQService, C::PaymentDialog, pay, 11, {}},
      {M::NumberCard, C::PageDialog, {}, -1, QStringLiteral("正在提交选号信息，请稍候......")},
      {M::Bid, C::PageDialog, {}, 19, billBusy},
      {M::Business, C::Question, QStringLiteral("是否提交此单？"), 18, QStringLiteral("正在提交业务信息，请稍后......")},
      {M::BatchTopUp, C::BatchQuestions, {}, 0, {}},
      {M::Goods, C::PageDialog, {}, 20, QStringLiteral("正在提交信息，请稍后......")},
  };
  return rows;
}

const SaleCallRow& CallRowOf(SaleMember member) {
  for (const SaleCallRow& row : SaleCallRows())
    if (row.member == member) return row;
  return SaleCallRows().front();  // every kind of sale of the window has a row
}

}  // namespace marlo
