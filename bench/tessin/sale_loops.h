// What the library benchmarks exchange: one AddMoney request and its reply
// frame, and the library's round trip over them.
#pragma once

#include <chrono>
#include <cstdint>
#include <vector>

#include "tessin/tessin.h"

namespace marlo::bench {

// The reply frame the echo servers send back (a record id of 7 inside).
const std::vector<uint8_t>& ReplyFrame();
inline constexpr size_t kReplyRecordIdOffset = 220;
// The frame the library sends for Sale(): command code 0 and the record.
std::vector<uint8_t> SaleFrame();
AddMoneyRequest Sale();

// One AddMoney round trip through the library, on the session InitAPI made.
class LibraryLoop {
 public:
  explicit LibraryLoop(int port) : ok_(InitAPI("127.0.0.1", port, 5, port)) {}
  ~LibraryLoop() { CloseAPI(true); }
  bool ok() const { return ok_; }
  bool operator()() { return AddMoney(request_, &reply_, 0, false) == 0 && reply_.recordId == 7; }

 private:
  bool ok_;
  AddMoneyRequest request_ = Sale();
  AddMoneyReply reply_{};
};

// Seconds taken by `trips` round trips of loop; -1 when one of them fails.
template <typename Loop>
double TimedBatch(Loop& loop, int trips) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < trips; ++i) {
    if (!loop()) return -1;
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace marlo::bench
