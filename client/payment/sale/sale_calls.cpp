// How each kind of sale calls the server: one row per kind of sale.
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
      {M::PhoneTopUp, "btnOK", C::PaymentDialog, pay, "AddMoney", 0, QStringLiteral("正在充值，请稍候......")},
      {M::BillItem, "btnMQF", C::PaymentDialog, pay, "AddMQF", 6, billBusy},
      {M::RechargeCard, "RzBitBtn1", C::PaymentDialog, card, "AddPhoneMoneyCard", -1, cardBusy},
      {M::GameCard, "RzBitBtn3", C::PaymentDialog, card, "AddPhoneMoneyCard", -1, cardBusy},
      {M::QQService, "btnQQ", C::PaymentDialog, pay, "AddMQF", 11, {}},
      {M::NumberCard, "ToolButton4", C::PageDialog, QStringLiteral("TPhoneCusInfoForm"), "AddPhoneNum", -1,
       QStringLiteral("正在提交选号信息，请稍候......")},
      {M::Bid, "ToolButton5", C::PageDialog, QStringLiteral("TJPForm"), "AddMQF", 19, billBusy},
      {M::Business, "btnYWBL", C::Question, QStringLiteral("是否提交此单？"), "AddMQF", 18,
       QStringLiteral("正在提交业务信息，请稍后......")},
      {M::BatchTopUp, "btnUP", C::BatchQuestions, {}, "AddMoney", 0, {}},
      {M::Goods, "ToolButton7", C::PageDialog, QStringLiteral("TGoodSailForm"), "AddMQF", 20,
       QStringLiteral("正在提交信息，请稍后......")},
  };
  return rows;
}

const SaleCallRow& CallRowOf(SaleMember member) {
  for (const SaleCallRow& row : SaleCallRows())
    if (row.member == member) return row;
  return SaleCallRows().front();  // every kind of sale of the window has a row: the table's test checks it
}

}  // namespace marlo
