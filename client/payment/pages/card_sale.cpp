/*
 * Drives one card page through the controls it is given. A type change refills the face values and
 * the description and clears any card shown. buy runs the sale through RunSale with check,
 * confirm, submit and succeeded steps. The check fills the type and face value that confirm and
 * submit read. submit's reply, held in got, is read again by succeeded to show the card's code
 * and, on pages with a number box, its number.
 */
#include "client/payment/pages/card_sale.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "client/core/state/client_state.h"
#include "client/payment/add_pay_form.h"
#include "client/payment/catalogs/catalog_items.h"
#include "client/payment/sale/item_sales.h"
#include "client/shell/main/quick_topup.h"
#include "common/text.h"
#include "tessin/tessin.h"

namespace marlo {

CardSale::CardSale(TAddPayForm& frame, const CardControls& controls, QObject* parent)
    : QObject(parent), frame_(frame), c_(controls) {
  connect(c_.types, &QComboBox::currentIndexChanged, this, &CardSale::typeChanged);
  connect(c_.buy, &QAbstractButton::clicked, this, &CardSale::buy);
}

void CardSale::typeChanged(int index) {
  const std::optional<TMainID> type = CatalogItemOf(*c_.types, index);
  // No face value is left selected, so each purchase needs a new choice after a type change.
  c_.values->clear();
  if (type) c_.values->addItems(FaceValues(type->Name));
  c_.values->setCurrentIndex(-1);
  c_.memo->setPlainText(type ? type->Memo : QString());
  c_.code->clear();
  // The number box is null on pages without one, so it is only touched when present.
  if (c_.number) c_.number->clear();
}

void CardSale::buy() {
  std::optional<TMainID> type;
  Money faceValue;
  SaleSteps steps;
  steps.member = c_.member;
  // The type combo is the page's first input, not a text box.
  steps.firstInput = c_.types;
  steps.lock = c_.buy;
  steps.check = [&]() -> std::optional<SaleRefusal> {
    type = CatalogItemOf(*c_.types, c_.types->currentIndex());
    if (!type) return SaleRefusal{QStringLiteral("请选择充值卡类型！"), {}, c_.types};
    // Checks run in this order: type, then a chosen face value, then a face value that reads as an
    // amount.
    if (c_.values->currentIndex() < 0) return SaleRefusal{QStringLiteral("请选择购买金额！"), {}, c_.values};
    // A face value of the catalog that is no amount cannot be sold.
    const std::optional<Money> face = ReadSaleAmount(c_.values->currentText(), nullptr);
    if (!face) return SaleRefusal{QStringLiteral("该面值无效，请选择其他面值！"), {}, c_.values};
    faceValue = *face;
    return std::nullopt;
  };
  steps.confirm = [&] {
    return ConfirmSale(c_.member, QStringLiteral("充值卡类型："), c_.types->currentText(), faceValue,
                       QStringLiteral("充 值 金 额："), QStringLiteral("元"), QString(), &frame_);
  };
  // Declared outside submit, so succeeded reads the same reply that submit filled. Both capture it
  // by reference.
  AddPhoneMoneyCardReply got{};
  steps.submit = [&](const SaleCredentials& credentials) {
    CardSaleFields fields;
    fields.typeId = type->MainID;
    fields.accountId = State().AccountID;
    fields.typeName = c_.types->currentText();
    fields.faceValue = faceValue;
    // The card kind from the controls goes into the request, so both card pages share this sale
    // code.
    fields.kind = c_.kind;
    QString unreadable;
    const std::optional<AddPhoneMoneyCardRequest> request = BuildCardSaleRequest(fields, credentials, &unreadable);
    if (!request) return RefusedSale(unreadable);
    const int rc = SendSale(c_.member, *request, faceValue, &got,
                            [&request](AddPhoneMoneyCardReply* reply) { return AddPhoneMoneyCard(*request, reply); });
    return SaleReplyOf(rc, got);
  };
  steps.succeeded = [&](const SaleReply&) {
    // The reply's second text is shown as the card number and the first text as the code.
    if (c_.number) c_.number->setText(QString::fromStdString(GetText(got.text2)));
    c_.code->setText(QString::fromStdString(GetText(got.text1)));
  };
  RunSale(frame_, steps);
}

}  // namespace marlo
