// What the batch page adds to its top-ups: 1,000 rows of a workbook uploaded
// through the page (rest between rows set to 0) beside 1,000 bare AddMoney
// calls, against the same in-process topupd on loopback in one run, in
// alternating rounds. Prints rows per second of both and the page's share
// beyond the calls.
//
// bench_batch_upload [rows]
#include <QApplication>
#include <QLineEdit>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "client/core/state/client_state.h"
#include "client/payment/add_pay_form.h"
#include "client/payment/batch/batch_page.h"
#include "client/platform/xls/xls_writer.h"
#include "common/password_digest.h"
#include "payment_bench_window.h"
#include "tessin/tessin.h"

namespace {

using namespace marlo;
using Clock = std::chrono::steady_clock;

constexpr char kPayPassword[] = "666666";  // the demo agent's

// Each sale its own number: the server refuses the same number twice in a row.
std::string Number(int serial) {
  char number[16];
  std::snprintf(number, sizeof number, "139%08d", serial);
  return number;
}

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

// Seconds for `rows` bare calls; negative when one was refused.
double BareCalls(int rows, int firstSerial) {
  AddMoneyRequest request{};
  request.accountId = State().AccountID;
  request.amount = 100;
  request.kind = 1;
  request.subKind = 1;
  SetRaw(request.payDigest, PasswordDigest("8001", kPayPassword, DigestKey::Pay));
  const Clock::time_point start = Clock::now();
  for (int i = 0; i < rows; ++i) {
    SetComposedText(request.target, Number(firstSerial + i));
    request.saleSeq = ++State().SaleSeq;
    AddMoneyReply reply{};
    if (AddMoney(request, &reply, 0, false) != 0 || reply.status != 0) return -1;
  }
  return Seconds(start);
}

// Seconds for uploading `rows` rows through the page; negative when a row stayed.
double PageUpload(TBatchPage& page, const std::string& file, int rows, int firstSerial) {
  xls::Sheet sheet;
  sheet.titles = {"手机号码", "缴费金额", "备注"};
  for (int i = 0; i < rows; ++i) sheet.rows.push_back({Number(firstSerial + i), 1.0, {}});
  std::string error;
  if (!xls::WriteWorkbook(file, sheet, &error) || !page.LoadWorkbook(QString::fromStdString(file))) return -1;
  page.setPauseMs(0);
  page.findChild<QLineEdit*>(QStringLiteral("edtPayPW"))->setText(QString::fromLatin1(kPayPassword));
  const Clock::time_point start = Clock::now();
  page.btnUPClick();
  const double seconds = Seconds(start);
  return page.adqExcel.isEmpty() ? seconds : -1;
}

}  // namespace

int main(int argc, char** argv) {
  const int rows = argc > 1 ? std::atoi(argv[1]) : 1000;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  PrepareProcess();
  QApplication app(argc, argv);
  SetUpApplication(app);

  auto boxes = std::make_unique<ui::ScriptedBoxes>();
  boxes->yesAnswers.assign(2 * 5, true);  // the two questions before each of the five uploads
  marlo::bench::PaymentBenchWindow bench("bench_batch_upload", std::move(boxes));
  TAddPayForm* window = bench.window();
  if (window == nullptr) return 1;

  // Five rounds, each of bare calls then the page, a fifth of the rows each;
  // the fastest round of each side counts, since other work on the machine
  // only ever makes a round slower.
  constexpr int kRounds = 5;
  const int perRound = rows / kRounds;
  double bare = 1e9, page = 1e9;
  for (int round = 0; round < kRounds; ++round) {
    const double b = BareCalls(perRound, 1 + round * perRound);
    const double p = PageUpload(*window->batchPage(), bench.file("batch.xls"), perRound, 1'000'000 + round * perRound);
    if (b < 0 || p < 0) {
      std::fprintf(stderr, "a sale was refused; see %s\n", bench.file("topupd.log").c_str());
      return 1;
    }
    bare = std::min(bare, b);
    page = std::min(page, p);
  }
  std::printf("rows                  %d (%d rounds of %d, fastest round)\n", perRound * kRounds, kRounds, perRound);
  std::printf("bare AddMoney          %8.1f rows/s\n", perRound / bare);
  std::printf("batch page upload      %8.1f rows/s\n", perRound / page);
  std::printf("page beyond the calls  %+7.1f %%\n", (page / bare - 1) * 100);
  return 0;
}
