// What the batch page adds to its top-ups: 1,000 rows of a workbook uploaded
// through the page (rest between rows set to 0) beside 1,000 bare AddMoney
// calls, against the same in-process topupd on loopback in one run. Prints
// rows per second of both and the page's share beyond the calls.
//
// bench_batch_upload [rows]
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "client/core/data/pub_data.h"
#include "client/core/state/client_state.h"
#include "client/payment/add_pay_form.h"
#include "client/payment/batch/batch_page.h"
#include "client/platform/message_boxes.h"
#include "client/platform/xls/xls_writer.h"
#include "client/shell/app/application_setup.h"
#include "client/shell/login/login_logic.h"
#include "client/shell/main/main_form.h"
#include "common/password_digest.h"
#include "tessin/tessin.h"
#include "topupd_bench.h"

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
    SetText(request.target, Number(firstSerial + i));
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

  marlo::bench::RunFolder folder("bench_batch_upload");
  if (!folder.ok()) return 1;
  topupd::Options serverOptions = marlo::bench::DemoServerOptions(folder.file("topupd.db"));
  const std::unique_ptr<topupd::Server> server = marlo::bench::StartServer(serverOptions);
  if (!server) return 1;
  TdmPubData data;
  data.create({std::string(MARLO_SOURCE_DIR) + "/common/DRJF.xml", folder.file("clidata.db")}, {});
  if (!InitAPI("127.0.0.1", server->MainPort(), 3, server->MessagePort())) return 1;
  LoginReply reply{};
  if (Login(marlo::bench::DemoLogin(), &reply) != 0 || reply.result != 0) {
    std::fprintf(stderr, "login failed\n");
    return 1;
  }
  ApplyLoginReply(reply, State());
  State().UserNo = "8001";
  State().UserType = 1;
  auto boxes = std::make_unique<ui::ScriptedBoxes>();
  boxes->yesAnswers.assign(2, true);  // the two questions before the upload
  ui::SetBoxResponder(std::move(boxes));

  MainFormOptions options;
  options.programDir = folder.file("");
  options.startWorkers = false;
  TMainForm main(options);
  main.show();
  auto window = std::make_unique<TAddPayForm>(main);
  window->show();
  GetCity(&data.adqCity);
  window->LoadCatalogs();

  // Bare calls before and after the page, so that neither side has the
  // server's warm-up or a fuller database to itself.
  const double bareBefore = BareCalls(rows / 2, 1);
  const double page = PageUpload(*window->batchPage(), folder.file("batch.xls"), rows, 1'000'000);
  const double bareAfter = BareCalls(rows - rows / 2, 2'000'000);
  window.reset();
  CloseAPI(true);
  if (bareBefore < 0 || bareAfter < 0 || page < 0) {
    std::fprintf(stderr, "a sale was refused; see %s\n", folder.file("topupd.log").c_str());
    return 1;
  }
  const double bare = bareBefore + bareAfter;
  std::printf("rows                  %d\n", rows);
  std::printf("bare AddMoney          %8.1f rows/s  (%.3f s)\n", rows / bare, bare);
  std::printf("batch page upload      %8.1f rows/s  (%.3f s)\n", rows / page, page);
  std::printf("page beyond the calls  %+7.1f %%\n", (page / bare - 1) * 100);
  return 0;
}
