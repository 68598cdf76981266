/*
 * Adds the payment record window's print and reversal buttons and the plain functions behind them.
 * PaymentRecordActions is a QObject child of the form, so it lives and dies with it. Printing
 * fills values_ from the current record and hands the receipt engine a name lookup into that map
 * plus a hook that applies the configured page offsets. Reversal checks the record, builds a
 * request, shows pnlFX while FXMoney runs inside a BusyScope, then refreshes the account figures
 * and reports the outcome.
 */
#include "client/records/paged/payment_record_actions.h"

#include <QLabel>
#include <QToolButton>

#include "client/core/state/client_state.h"
#include "client/core/state/login_expiry.h"
#include "client/core/text/wire_text.h"
#include "client/core/workers/check_net_state.h"
#include "client/platform/message_boxes.h"
#include "client/platform/receipt/receipt_offsets.h"
#include "client/platform/receipt/receipt_print.h"
#include "client/records/cell_yuan.h"
#include "client/records/paged/record_form.h"
#include "client/shell/main/main_form.h"
#include "common/text.h"
#include "tessin/tessin.h"

namespace marlo {
namespace {

// A variant typed as QString with a default value, used for the receipt fields that a non-payment
// record leaves empty.
QVariant Null() { return QVariant(QMetaType::fromType<QString>()); }

QString Text(const DataSet& record, const char* field) { return QString::fromStdString(record.asString(field)); }

// The re-print of the selected payment's receipt, through the receipt
// engine the quick top-up uses.
class PaymentRecordActions final : public QObject {
 public:
  explicit PaymentRecordActions(TRecordForm& form) : QObject(&form), form_(form) {
    QToolButton* print = form.toolButton("ToolButton4");
    print->setText(QStringLiteral("打印"));
    print->show();
    connect(print, &QToolButton::clicked, this, [this] { ToolButton4Click(); });
    QToolButton* reverse = form.toolButton("tbnFX");
    // Hidden without the reversal right; the constructor of TRecordForm has already hidden it by
    // default.
    reverse->setVisible(State().CanReverse);
    connect(reverse, &QToolButton::clicked, this, [this] { tbnFXClick(); });

    // Covers the middle of the form while a reversal waits; kept hidden otherwise.
    pnlFX_ = new QLabel(QStringLiteral("正在查询，请稍候......"), &form);
    pnlFX_->setObjectName(QStringLiteral("pnlFX"));
    pnlFX_->setAlignment(Qt::AlignCenter);
    pnlFX_->setAutoFillBackground(true);
    pnlFX_->setFrameShape(QFrame::Panel);
    pnlFX_->hide();
  }

  void ToolButton4Click() {
    if (!form_.selectCurrentRecord()) return;
    if (!ui::AskYesNo(QStringLiteral("是否打印此条缴费流水收据?"), false, QString(), &form_)) return;
    // Kept in the object, not a local, because the receipt engine asks frPrintGetValue for each
    // variable while it prints.
    values_ = PaymentReceiptValues(form_.records(), State());
    TMainForm* main = form_.mainForm();
    // Without a main window, the receipt module's own template and PDF folder are used.
    const QString templatePath = main ? main->receiptTemplatePath() : receipt::ReceiptTemplatePath();
    const QString pdfFolder = main ? main->receiptPdfFolder() : receipt::ReceiptPdfFolder();
    receipt::PrintReceipt(
        templatePath, [this](const QString& name) { return frPrintGetValue(name); },
        [](receipt::ReceiptTemplate& page) { frPrintBeforePrint(page); }, &form_, pdfFolder);
  }

  // Case-insensitive linear search, so "paymoney" finds PayMoney. An unknown name gives an invalid
  // QVariant.
  QVariant frPrintGetValue(const QString& name) const {
    for (auto it = values_.cbegin(); it != values_.cend(); ++it) {
      if (it.key().compare(name, Qt::CaseInsensitive) == 0) return it.value();
    }
    return QVariant();
  }

  static void frPrintBeforePrint(receipt::ReceiptTemplate& page) {
    receipt::ApplyReceiptOffsets(page, State().moX, State().moY);
  }

  void tbnFXClick() {
    // Refuses a second reversal while a request is already running on this form.
    if (BusyScope::Running(&form_) || !form_.selectCurrentRecord()) return;
    const DataSet& record = form_.records();
    if (!IsReversible(record.asInt("TrjnType"), record.asInt("Type"))) {
      ui::InfoBox(kNotReversible, QString(), &form_);
      return;
    }
    QString refusal;
    const std::optional<FXMoneyRequest> request = ReversalRequest(record, &refusal);
    if (!request) {
      ui::InfoBox(refusal, QString(), &form_);
      return;
    }
    if (!ui::AskYesNo(QStringLiteral("是否要返销此条缴费流水？"), true, QString(), &form_)) return;
    FXMoneyReply reply{};
    // Shrinks the form rect by a third on each side: a 900×600 form gets a 300×200 panel at (300,
    // 200).
    pnlFX_->setGeometry(form_.rect().adjusted(form_.width() / 3, form_.height() / 3, -form_.width() / 3,
                                              -form_.height() / 3));
    pnlFX_->raise();
    pnlFX_->show();
    // Painted at once, since FXMoney returns only when the reply is in.
    pnlFX_->repaint();
    int rc = 0;
    {
      // The busy scope ends before the panel hides, so tbnFX is released before the outcome is
      // shown.
      const BusyScope call(&form_, {form_.toolButton("tbnFX")});
      rc = FXMoney(*request, &reply, 1);
    }
    pnlFX_->hide();
    // The account figures are refreshed whatever the outcome.
    RefreshAccountFigures(State());
    // A not-logged-in status on a successful call leads to the login-expiry report instead of a
    // message box.
    if (rc == 0 && reply.status == kNotLoggedInStatus) ReportLoginExpired(true);
    else ui::InfoBox(ReversalMessage(rc, reply), QStringLiteral("系统提示"), &form_);
  }

 private:
  TRecordForm& form_;
  QLabel* pnlFX_ = nullptr;
  QVariantMap values_;
};

}  // namespace

QVariantMap PaymentReceiptValues(const DataSet& record, const ClientState& settings) {
  QVariantMap v;
  const std::optional<Money> mz = CellYuan(record, "MZ");
  // MZ -50.00 gives paid 50.00: PayMoney 50.0, DXMoney the amount in words, PayItem the configured
  // name. An unreadable or non-negative MZ leaves all three typed null.
  const bool payment = mz && *mz < Money();
  const Money paid = payment ? -*mz : Money();
  v[QStringLiteral("PayMoney")] = payment ? QVariant(paid.yuan()) : Null();
  v[QStringLiteral("DXMoney")] = payment ? QVariant(QString::fromStdString(AmountInWords(paid))) : Null();
  v[QStringLiteral("PayItem")] = payment ? QVariant(QString::fromStdString(settings.PayItemName)) : Null();
  // A null JFRQ gives an empty date rather than a converted null.
  v[QStringLiteral("JFDate")] = record.isNull("JFRQ") ? QString() : QString::fromStdString(record.asDateTime("JFRQ").toString());
  v[QStringLiteral("Adress")] = QString::fromStdString(settings.Adress);
  v[QStringLiteral("TelNo")] = Text(record, "AddTelNum");
  v[QStringLiteral("BillMemo")] = QString::fromStdString(settings.BillMemo);
  v[QStringLiteral("TelName")] = Text(record, "CusName");
  v[QStringLiteral("RestMoney")] = Text(record, "CusTelYE");
  return v;
}

// Only TrjnType 0 with Type 1 or 5 qualifies; for example Type 2 or 3, though shown as 正在缴费, is
// refused.
bool IsReversible(long long trjnType, long long type) { return trjnType == 0 && (type == 1 || type == 5); }

std::optional<FXMoneyRequest> ReversalRequest(const DataSet& record, QString* refusal) {
  FXMoneyRequest r{};
  r.carrierId = static_cast<int32_t>(record.asInt("tYYS_MainID"));
  r.accountId = static_cast<int32_t>(record.asInt("tJMYH_MainID"));
  r.recordId = static_cast<int32_t>(record.asInt("MainID"));
  const std::optional<Money> paid = CellYuan(record, "JFJE");
  // JFJE is negative for a payment, so it is negated first: -30.00 becomes 30.00, which WireFen
  // gives as 3000 fen when it fits. An unreadable cell yields no fen.
  const std::optional<int32_t> fen = paid ? WireFen(-*paid) : std::nullopt;
  QString why;
  // The amount is checked before the phone number, so only the first failure is reported.
  if (!fen) why = QStringLiteral("该缴费流水金额有误，不能返销！");
  else if (!SetText(r.phone, record.asString("AddTelNum"))) why = UnreadableTextMessage(QStringLiteral("手机号码"));
  if (!why.isEmpty()) {
    // The reason is optional; with a null refusal the caller only sees the missing request.
    if (refusal) *refusal = why;
    return std::nullopt;
  }
  r.amount = *fen;
  return r;
}

QString ReversalMessage(int rc, const FXMoneyReply& reply) {
  // rc 7 is told as sent but unconfirmed, other non-zero rc as failure with its number; only rc 0
  // looks at reply.status.
  if (rc == 7) return QStringLiteral("返销命令已发送，请注意确认查收充值短信！");
  if (rc != 0) return QStringLiteral("返销失败: ") + QString::number(rc);
  switch (reply.status) {
    case 0: return QStringLiteral("返销完成!");
    case 2: return QStringLiteral("运营商充值账户余额不足！");
    case 3: return QStringLiteral("账户余额不足！");
    case 9: return QStringLiteral("该流水已冲正，不能返销！");
    case 10: return QStringLiteral("该缴费流水已无可返销金额！");
    default: return QStringLiteral("返销失败！") + QString::number(reply.status);
  }
}

// Not kept anywhere: the form, as QObject parent, owns and deletes it.
void AttachPaymentRecordActions(TRecordForm& form) { new PaymentRecordActions(form); }

}  // namespace marlo
