/*
 * Enforces the same-number rule. It counts the standing sales of one kind to a target within a
 * time window, then throws Refused unless the client's attempt number exceeds that count.
 */
#include "server/sale/same_number.h"

#include "server/clock.h"
#include "server/replies.h"
#include "server/status.h"

namespace marlo::topupd {

int64_t CountRecentSales(Connection& c, int64_t accountId, int32_t saleKind,
                         std::string_view target, int minutes) {
  return *c.QueryInt(
      "SELECT count(*) FROM tJFRecord WHERE tJMYH_MainID = ? AND AddTelNum = ? AND SaleKind = ? "
      "AND TrjnType = 0 AND IsFX = 0 AND Type <> -1 AND JFRQ >= ?",
      accountId, target, saleKind, LocalTimeText(-60LL * minutes));
}

void CheckSameNumber(Connection& c, int minutes, int64_t accountId, int32_t saleKind,
                     std::string_view target, uint8_t attempt) {
  if (minutes <= 0) return;
  const int64_t count = CountRecentSales(c, accountId, saleKind, target, minutes);
  if (count == 0) return;
  if (attempt == 0) {
    throw Refused(kSameNumber,
                  "同一号码在 " + std::to_string(minutes) + " 分钟内不能重复充值！", minutes);
  }
  // With two standing sales, attempts 1 and 2 are refused with the count 2, and attempt 3 goes
  // through.
  if (attempt <= count) {
    throw Refused(kSameNumber,
                  "该号码已经交过 " + std::to_string(count) + " 次，请确认是否重复订单",
                  static_cast<int32_t>(count));
  }
}

}  // namespace marlo::topupd
