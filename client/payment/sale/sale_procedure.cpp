/*
 * Runs the sale steps of a page over a SaleHost. RunSale checks, locks the page's button,
 * confirms, makes the credentials (pay-password digest and a raised sale sequence, or the sequence
 * alone), calls submit under a BusyScope with the busy panel, then lets the sale's report row
 * decide between a message and success. Success updates the balance pane and totals before the
 * page's succeeded step. SubmitWithoutDialogs does the same call and report for batches, returning
 * text instead of showing boxes.
 */
#include "client/payment/sale/sale_procedure.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QWidget>

#include "client/core/journal/journal_kinds.h"
#include "client/core/journal/journaled_send.h"
#include "client/core/state/client_state.h"
#include "client/platform/busy_scope.h"
#include "client/platform/message_boxes.h"
#include "common/gbk.h"
#include "common/password_digest.h"

namespace marlo {
namespace {

// A balance of 300 yuan or less counts as low.
constexpr Money kLowBalance = Money::FromYuan(300);

void Refuse(const SaleRefusal& refusal, QWidget* parent) {
  ui::InfoBox(refusal.text, refusal.caption, parent);
  if (refusal.focus == nullptr) return;
  // Only a QLineEdit is emptied; any other widget just takes the focus.
  if (refusal.clearFocus)
    if (auto* edit = qobject_cast<QLineEdit*>(refusal.focus)) edit->clear();
  refusal.focus->setFocus();
}

// The digest of the password typed and the next sale sequence number.
std::optional<SaleCredentials> Credentials(const QString& password) {
  // With no digest the sale stops before anything is sent, and the sequence number is raised only
  // after a digest was made.
  std::optional<std::string> digest = PayPasswordDigest(password);
  if (!digest) return std::nullopt;
  return SaleCredentials{std::move(*digest), RaiseSaleSeq()};
}

// A sale that went through: the balance pane and the main window's totals.
void ShowSaleDone(SaleHost& host, const SaleReportRow& report, const SaleReply& reply) {
  // Kinds whose report row does not update the pane skip both the balance and the totals; the
  // summary's amount is the reply's value, not the amount requested.
  if (!report.updatesPane) return;
  host.showBalance(Money::FromFen(reply.balance));
  SaleSummary summary{};
  summary.count = 1;
  summary.amount = reply.result.value;
  summary.balance = reply.balance;
  host.saleDone(summary);
}

// The lock is released and the focus returned however the sale ends.
struct Finish {
  const SaleSteps& steps;
  // Runs on every return after the lock was disabled, a declined confirmation or an exception
  // included; a destroyed button reads as null through QPointer.
  ~Finish() {
    if (steps.lock) steps.lock->setEnabled(true);
    if (steps.firstInput != nullptr) steps.firstInput->setFocus();
  }
};

}  // namespace

std::optional<std::string> PayPasswordDigest(const QString& password) {
  const std::optional<std::string> user = ToGbk(State().UserNo);
  const std::optional<std::string> typed = ToGbk(password.toStdString());
  // Both the operator number and the password must have a GBK form.
  if (!user || !typed) return std::nullopt;
  return PasswordDigest(*user, *typed, DigestKey::Pay);
}

std::optional<QString> SubmitWithoutDialogs(SaleHost& host, SaleMember member,
                                            const std::function<SaleReply()>& submit) {
  const SaleReportRow& report = ReportRowOf(member);
  SaleReply reply;
  {
    // The scope ends before the result is read, so the window closes and takes Esc again while its
    // text is handled.
    const BusyScope running(host.saleWindow());
    reply = submit();
  }
  if (reply.refused) return reply.refused;
  // A result that the report row turns into a message is a failure, and its text goes back in
  // place of a box.
  if (const std::optional<SaleMessage> message = SaleReportMessage(report, reply.result)) return message->text;
  ShowSaleDone(host, report, reply);
  return std::nullopt;
}

PaymentConfirmation ConfirmSale(SaleMember member, const QString& numberLabel, const QString& numberText,
                                Money amount, const QString& amountLabel, const QString& unit,
                                const QString& location, QWidget* parent) {
  return ConfirmPayment(CallRowOf(member).confirmText, numberLabel, numberText, amount, amountLabel, unit, location,
                        parent);
}

int SendSale(SaleMember member, const AddMoneyRequest& request, Money amount, AddMoneyReply* reply,
             const std::function<int(AddMoneyReply*)>& call) {
  return SendJournaled(JournalKindOf(member), request, amount, reply, call);
}

BalancePane BalancePaneText(Money balance) {
  BalancePane pane;
  pane.text = QStringLiteral("账户余额：￥") + QString::fromStdString(FormatYuan(balance));
  // The bound is inclusive: 300.00 yuan is low, 300.01 is not.
  pane.low = balance <= kLowBalance;
  if (pane.low) pane.text += QStringLiteral(" , 账户余额低于￥300元，请注意及时充值，以免影响正常缴费！");
  return pane;
}

bool RunSale(SaleHost& host, const SaleSteps& steps) {
  QWidget* window = host.saleWindow();
  // A refused check returns before the lock is touched, so the button stays enabled and the focus
  // goes where the refusal says.
  if (steps.check)
    if (const std::optional<SaleRefusal> refusal = steps.check()) {
      Refuse(*refusal, window);
      return false;
    }
  const SaleCallRow& call = CallRowOf(steps.member);
  const SaleReportRow& report = ReportRowOf(steps.member);
  if (steps.lock) steps.lock->setEnabled(false);
  const Finish finish{steps};

  // The page's confirm comes first; without one a Question row asks its text, and any other kind
  // is confirmed at once.
  const PaymentConfirmation confirmation =
      steps.confirm ? steps.confirm()
      : call.confirm == ConfirmKind::Question
          ? PaymentConfirmation{ui::AskYesNo(call.confirmText, false, QString(), window), {}, false, {}}
          : PaymentConfirmation{true, {}, false, {}};
  if (!confirmation.confirmed) return false;
  SaleCredentials credentials;
  // Only the payment dialog carries a password; other kinds send an empty digest with a raised
  // sequence number.
  if (call.confirm == ConfirmKind::PaymentDialog) {
    const std::optional<SaleCredentials> made = Credentials(confirmation.payPassword);
    if (!made) {
      ui::InfoBox(QStringLiteral("支付密码含有无法识别的字符！"), QString(), window);
      return false;
    }
    credentials = *made;
  } else {
    credentials.saleSeq = RaiseSaleSeq();
  }

  SaleReply reply;
  {
    // The window stays while the call runs; the panel goes also when the call throws.
    const BusyScope running(window);
    // Busy is declared after BusyScope, so it is destroyed first: the panel hides before the
    // window is released.
    struct Busy {
      SaleHost& host;
      bool shown;
      ~Busy() {
        if (shown) host.hideBusy();
      }
    } busy{host, !call.busyText.isEmpty()};
    if (busy.shown) host.showBusy(call.busyText);
    reply = steps.submit(credentials);
  }
  // A refused reply means nothing was sent, so neither the report row nor the pane is consulted.
  if (reply.refused) {
    ui::InfoBox(*reply.refused, QString(), window);
    return false;
  }

  // The report row is asked before the pane, so a failing return code or status never updates the
  // balance.
  if (const std::optional<SaleMessage> message = SaleReportMessage(report, reply.result)) {
    ui::InfoBox(message->text, message->caption, window);
    return false;
  }
  ShowSaleDone(host, report, reply);
  if (steps.succeeded) steps.succeeded(reply);
  // The done text comes after succeeded, so the page's own questions, such as the receipt, are
  // asked first.
  if (!report.doneText.isEmpty()) ui::InfoBox(report.doneText, QString(), window);
  return true;
}

}  // namespace marlo
