// The sale submission procedure, written once for every sale of the payment
// window (and of the windows that sell the same way):
//   check -> confirm -> zeroed request -> busy panel -> call -> report
//   (return code first, then the reply's status) -> balance pane and the
//   main window's totals -> focus back to the page's first input.
//
// A kind of sale plugs in with
//   - a row in SaleCallRows() (sale_calls.cpp): its confirmation (kind, and
//     the dialog's caption or the question), command code and busy panel
//     text, read from there by the procedure and the page alike;
//   - a row in SaleReportRows() (client/core/sale/sale_report.cpp): how its
//     results are told;
//   - a SaleSteps of its page: the checks in their order (texts the clerk
//     typed included: UnreadableText), the confirmation's contents, the
//     request builder that makes the call (through SendSale, which journals
//     it with the sale's amount), and what the page does after a sale that
//     went through.
// Nothing else: the procedure itself never changes for a new kind of sale.
#pragma once

#include <QPointer>
#include <QString>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "client/core/sale/sale_report.h"
#include "client/shell/confirm/pay_config_form.h"
#include "common/money.h"
#include "common/records.h"

class QAbstractButton;
class QWidget;

namespace marlo {

// What the window around a page offers the procedure.
class SaleHost {
 public:
  virtual ~SaleHost() = default;
  virtual QWidget* saleWindow() = 0;
  // The busy panel with its text, painted before the call goes out.
  virtual void showBusy(const QString& text) = 0;
  virtual void hideBusy() = 0;
  // The status pane after a sale: the account balance.
  virtual void showBalance(Money balance) = 0;
  // The main window's day totals (OnSaleDone), when the window has a handler.
  virtual void saleDone(const SaleSummary& summary) = 0;
};

enum class ConfirmKind {
  PaymentDialog,  // the confirmation dialog with the pay password
  PageDialog,     // a dialog of the page
  Question,       // a Yes/No question
  BatchQuestions, // two questions before a batch
};

// How a kind of sale calls the server.
struct SaleCallRow {
  SaleMember member;
  ConfirmKind confirm;
  QString confirmText;      // the payment dialog's caption or the question; empty otherwise
  int commandCode;          // the export's command code; -1: the export takes none
  QString busyText;         // empty: no busy panel
};
const std::vector<SaleCallRow>& SaleCallRows();
const SaleCallRow& CallRowOf(SaleMember member);

// A failed check: one information message and where the focus goes.
struct SaleRefusal {
  QString text;
  QString caption;        // empty: "系统提示"
  QWidget* focus = nullptr;
  bool clearFocus = false;  // the control is emptied too
};

// What a confirmed sale carries into its request: a freshly raised sale
// sequence number, by which the sale is found again on the server when its
// reply is lost, and with the payment dialog the pay-password digest.
struct SaleCredentials {
  std::string payDigest;
  int32_t saleSeq = 0;
};

// The result of the call as the procedure reports it.
struct SaleReply {
  SaleResult result;      // return code, status, offset 4, server message
  int32_t balance = 0;    // reply offset 9, fen
  // Nothing was sent: a text of the request has no GBK form. Says which.
  std::optional<QString> refused;
};
inline SaleReply RefusedSale(const QString& why) { return SaleReply{{}, 0, why}; }

struct SaleSteps {
  SaleMember member = SaleMember::PhoneTopUp;
  std::function<std::optional<SaleRefusal>()> check;
  // For the payment dialog: shows it (ConfirmSale with the page's contents).
  // A page dialog: confirmed or not, no password. Empty for a question: the
  // procedure asks the row's.
  std::function<PaymentConfirmation()> confirm;
  // Fills the zeroed request and calls the export (the busy panel is up).
  std::function<SaleReply(const SaleCredentials&)> submit;
  // After the pane and the totals, for a sale that went through.
  std::function<void(const SaleReply&)> succeeded;
  QWidget* firstInput = nullptr;
  // Disabled from the confirmation to the end of the sale (may be null).
  QPointer<QAbstractButton> lock;
};

// The payment dialog of a sale, with the caption of its row.
PaymentConfirmation ConfirmSale(SaleMember member, const QString& numberLabel, const QString& numberText,
                                Money amount, const QString& amountLabel, const QString& unit,
                                const QString& location, QWidget* parent);

// Every call of a sale's export goes through this: the sale is written to
// the local journal, with what it costs (`amount`), before `call` sends the
// request, and takes its outcome after.
int SendSale(SaleMember member, const AddMoneyRequest& request, Money amount, AddMoneyReply* reply,
             const std::function<int(AddMoneyReply*)>& call);

// Runs one sale. True when it went through. While its call runs the
// window refuses to close and ignores Esc (BusyScope).
bool RunSale(SaleHost& host, const SaleSteps& steps);

// ---- sales made in a run of many (a batch): no checks, no confirmation and
// no box per sale. The caller computes the digest once and raises the
// sequence number for every sale.

// The pay-password digest of the operator number and the password typed;
// nothing when the password has no GBK form.
std::optional<std::string> PayPasswordDigest(const QString& password);
// Calls submit (the window guarded as RunSale guards it) and tells its
// result as RunSale would, without a box: a sale that went through updates
// the balance pane and the day's totals and gives nothing; any other result
// gives the text the box would have shown.
std::optional<QString> SubmitWithoutDialogs(SaleHost& host, SaleMember member,
                                            const std::function<SaleReply()>& submit);

// The status pane after a sale: "账户余额：￥0.00", in blue with a warning
// when the balance is 30000 fen or less.
struct BalancePane {
  QString text;
  bool low = false;
};
BalancePane BalancePaneText(Money balance);

}  // namespace marlo
