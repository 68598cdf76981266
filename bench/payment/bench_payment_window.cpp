// What the payment window adds to a top-up: BM_WindowTopUp times a press of
// btnOK on the top-up page (checks, the confirmation dialog answered as soon
// as it shows, the request, the call, the report, the pane, the list row) to
// the moment the result is shown; BM_BareAddMoney times the library call
// alone. Both go to the same in-process topupd over loopback, one after the
// other in the same run; the difference is the window's share.
//
// bench_payment_window [Google Benchmark flags]
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <cstdio>
#include <memory>

#include "client/core/state/client_state.h"
#include "client/payment/add_pay_form.h"
#include "client/payment/pages/top_up_page.h"
#include "client/platform/message_boxes.h"
#include "common/password_digest.h"
#include "payment_bench_window.h"
#include "tessin/tessin.h"

namespace {

using namespace marlo;

// Each sale its own number: the server refuses the same number twice in a row.
std::string NextNumber() {
  static int serial = 0;
  char number[16];
  std::snprintf(number, sizeof number, "139%08d", ++serial);
  return number;
}

constexpr char kPayPassword[] = "666666";  // the demo agent's
TAddPayForm* g_window = nullptr;

void BM_BareAddMoney(benchmark::State& state) {
  AddMoneyRequest request{};
  request.accountId = State().AccountID;
  request.amount = 100;
  request.attempt = 1;
  request.kind = 1;
  request.subKind = 1;
  SetRaw(request.payDigest, PasswordDigest("8001", kPayPassword, DigestKey::Pay));
  for (auto _ : state) {
    state.PauseTiming();
    SetComposedText(request.target, NextNumber());
    request.saleSeq = ++State().SaleSeq;
    state.ResumeTiming();
    AddMoneyReply reply{};
    if (AddMoney(request, &reply, 0, false) != 0 || reply.status != 0) {
      state.SkipWithError("sale refused");
      break;
    }
  }
}

// Answers the confirmation dialog the moment it is shown.
void AnswerConfirmation() {
  QTimer::singleShot(0, [] {
    QWidget* dialog = QApplication::activeModalWidget();
    if (dialog == nullptr) return AnswerConfirmation();
    dialog->findChild<QLineEdit*>(QStringLiteral("edtPayPW"))->setText(QString::fromLatin1(kPayPassword));
    dialog->findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
  });
}

// The confirmation dialog alone, shown and answered: part of every window sale.
void BM_ConfirmationDialog(benchmark::State& state) {
  for (auto _ : state) {
    AnswerConfirmation();
    const PaymentConfirmation answer = ConfirmPayment(
        QStringLiteral("缴费确认"), QStringLiteral("被充手机号码："), QStringLiteral("13900000001"), Money::FromYuan(1),
        QStringLiteral("充 值 金 额："), QStringLiteral("元"), QString(), g_window);
    if (!answer.confirmed) {
      state.SkipWithError("not confirmed");
      break;
    }
  }
}

void BM_WindowTopUp(benchmark::State& state) {
  TTopUpPage& page = *g_window->topUpPage();
  auto* number = page.findChild<QLineEdit*>(QStringLiteral("edtTel"));
  auto* amount = page.findChild<QLineEdit*>(QStringLiteral("edtMoney"));
  auto* button = page.findChild<QPushButton*>(QStringLiteral("btnOK"));
  for (auto _ : state) {
    state.PauseTiming();
    // The page rests after each sale before it takes the next press.
    while (page.busy()) QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    number->setText(QString::fromStdString(NextNumber()));
    amount->setText(QStringLiteral("1"));
    AnswerConfirmation();
    state.ResumeTiming();
    button->click();
    if (!number->text().isEmpty()) {
      state.SkipWithError("sale refused");
      break;
    }
  }
}

// Fixed counts: every sale costs the demo account money, and each window
// sale is followed by the page's 300 ms rest (outside the timing).
BENCHMARK(BM_BareAddMoney)->Iterations(200)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_ConfirmationDialog)->Iterations(60)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_WindowTopUp)->Iterations(60)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  PrepareProcess();
  QApplication app(argc, argv);
  SetUpApplication(app);
  benchmark::Initialize(&argc, argv);

  marlo::bench::PaymentBenchWindow bench("bench_payment_window", std::make_unique<ui::ScriptedBoxes>());
  g_window = bench.window();
  if (g_window == nullptr) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  g_window = nullptr;
  return 0;
}
