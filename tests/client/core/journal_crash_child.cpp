// A counter that dies in the middle of a sale: it logs in, journals a quick
// top-up and then, in "send" mode, sends it and hangs before the reply is
// journaled, or in "hold" mode hangs before the request leaves. It prints
// "ready" at that point and waits to be killed.
//
//   journal_crash_child <database> <main port> <message port> <user> <send|hold> <CA file>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "client/core/journal/journaled_send.h"
#include "client/core/journal/sale_journal.h"
#include "tessin_client.h"

int main(int argc, char** argv) {
  using namespace marlo;
  if (argc != 7) return 2;
  const std::string user = argv[4];
  const bool send = std::string(argv[5]) == "send";
  test::UseFixedFingerprint();
  SetTransportSecurity(argv[6], false);  // the CA of the server the test started
  if (!InitAPI("127.0.0.1", std::atoi(argv[2]), 5, std::atoi(argv[3]))) return 3;
  uint8_t rc = 0xFF;
  const LoginReply login = test::LogIn(user, test::kPassword, &rc);
  if (rc != 0 || login.result != 0) return 4;
  SaleJournal journal;
  if (!journal.open(argv[1])) return 5;

  AddMoneyRequest request = test::TopUpRequest(user, "13912340008", 5000);
  request.accountId = login.accountId;
  request.saleSeq = login.saleSeqSeed + 1;
  AddMoneyReply reply{};
  SendJournaled(&journal, "quick", request, Money::FromYuan(50), &reply, [&](AddMoneyReply* r) {
    if (send) AddMoney(request, r, 0, false);
    std::printf("ready\n");
    std::fflush(stdout);
    for (;;) pause();
    return 0;
  });
  return 0;
}
