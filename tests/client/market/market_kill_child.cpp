// A counter whose marketplace worker dies in the middle of an order: it logs
// in, watches the marketplace given with the keyword "移动", and when the
// worker reaches the step named (a checkpoint of TTaoBao, with its unit) for
// the given time it prints "ready" and waits to be killed.
//
//   market_kill_child <database> <main port> <message port> <user> <CA file> <market url> <step> <unit> <time>
#include <unistd.h>

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "client/core/data/local_database.h"
#include "client/core/journal/sale_journal.h"
#include "client/core/state/client_state.h"
#include "client/market/tao_bao.h"
#include "fake_market.h"
#include "tessin_client.h"

int main(int argc, char** argv) {
  using namespace marlo;
  if (argc != 10) return 2;
  QCoreApplication app(argc, argv);
  const std::string user = argv[4];
  test::UseFixedFingerprint();
  SetTransportSecurity(argv[5], false);
  if (!InitAPI("127.0.0.1", std::atoi(argv[2]), 5, std::atoi(argv[3]))) return 3;
  uint8_t rc = 0xFF;
  const LoginReply login = test::LogIn(user, test::kPassword, &rc);
  if (rc != 0 || login.result != 0) return 4;
  State().AccountID = login.accountId;
  State().SaleSeq = login.saleSeqSeed;
  State().CanAutoDeliver = true;
  SaleJournal journal;
  LocalDatabase database;
  if (!journal.open(argv[1]) || !database.open(argv[1])) return 5;

  const std::string step = argv[7];
  const int unit = std::atoi(argv[8]);
  int times = std::atoi(argv[9]);
  TaoBaoOptions o;
  o.hosts = {argv[6], argv[6], argv[6]};
  o.database = &database;
  o.journal = &journal;
  o.accountId = login.accountId;
  o.httpTimeoutSeconds = 5;
  o.tickMs = 10;
  o.checkpoint = [&](const std::string& at, const std::string&, int atUnit) {
    if (at != step || atUnit != unit || --times > 0) return;
    std::printf("ready\n");
    std::fflush(stdout);
    for (;;) pause();
  };
  auto* worker = new TTaoBao(o, {nullptr, [](QString line) { std::fprintf(stderr, "%s\n", qPrintable(line)); }});
  worker->StartWatch("移动", testsupport::FakeMarket::kUser, 60000, testsupport::FakeMarket::kPassword);
  return app.exec();
}
