// A crash on purpose, for the tests that prove a sale is all or nothing: with
// --test-kill-inside-sale N the server kills itself (SIGKILL) inside its Nth
// sale, after the balance is debited and before the sale's record is written.
// Off unless that option is given.
#pragma once

namespace marlo::topupd {

void KillInsideSale(int nth);  // 0: never
void SaleFaultPoint();

}  // namespace marlo::topupd
