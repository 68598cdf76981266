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

#include "client/core/data/pub_data.h"
#include "client/core/state/client_state.h"
#include "client/payment/add_pay_form.h"
#include "client/payment/pages/top_up_page.h"
#include "client/platform/message_boxes.h"
#include "client/shell/app/application_setup.h"
#include "client/shell/login/login_logic.h"
#include "client/shell/main/main_form.h"
#include "common/password_digest.h"
#include "tessin/tessin.h"
#include "topupd_bench.h"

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
    SetText(request.target, NextNumber());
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
        QStringLiteral("缴费确认"), QStringLiteral("被充手机号码："), QStringLiteral("13900000001"), 1.0,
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

  marlo::bench::RunFolder folder("bench_payment_window");
  if (!folder.ok()) return 1;
  const std::unique_ptr<topupd::Server> server = marlo::bench::StartServer(
      marlo::bench::DemoServerOptions(folder.file("topupd.db")));
  if (!server) return 1;
  TdmPubData data;
  data.create({std::string(MARLO_SOURCE_DIR) + "/common/DRJF.xml", folder.file("clidata.db")}, {});
  if (!InitAPI("127.0.0.1", server->MainPort(), 3, server->MessagePort())) return 1;
  LoginReply reply{};
  const uint8_t rc = Login(marlo::bench::DemoLogin(), &reply);
  if (rc != 0 || reply.result != 0) {
    std::fprintf(stderr, "login failed (%d)\n", rc);
    return 1;
  }
  ApplyLoginReply(reply, State());
  State().UserNo = "8001";
  State().UserType = 1;
  State().IsNeedPrint = false;
  ui::SetBoxResponder(std::make_unique<ui::ScriptedBoxes>());

  MainFormOptions options;
  options.programDir = folder.file("");
  options.startWorkers = false;
  TMainForm main(options);
  main.show();
  auto window = std::make_unique<TAddPayForm>(main);
  window->show();
  GetCity(&data.adqCity);
  window->LoadCatalogs();
  g_window = window.get();

  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  g_window = nullptr;
  window.reset();
  CloseAPI(true);
  return 0;
}
