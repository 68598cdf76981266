// The counting request of a record window (commands 156, 157, 163, 165, 167,
// 169, 172, 179, 181, 183): how many records the condition matches, their
// amount, the number of pages and the summary line the window shows as it is.
#include <algorithm>
#include <limits>

#include "common/dataset.h"
#include "common/records.h"
#include "server/handlers/client_condition.h"
#include "server/handlers/handlers.h"
#include "server/handlers/record_kinds.h"
#include "server/replies.h"
#include "server/status.h"

namespace marlo::topupd {

namespace {

// CountOnly stops after the count. The other styles only change the label in front of the
// formatted amount.
std::string SummaryLine(SummaryStyle style, int64_t count, int64_t amountFen) {
  std::string line = "总记录数： " + std::to_string(count);
  if (style == SummaryStyle::CountOnly) return line;
  const std::string yuan = Currency{amountFen * 100}.toString();
  return line + (style == SummaryStyle::Fee ? ", 费用合计：" : ", 金额合计：") + yuan;
}

// Keeps a count or a sum beyond the int32 range at the nearest bound instead of letting it wrap in
// the reply record.
int32_t ClampInt32(int64_t v) {
  return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

// An unknown code throws GuardRefused here, inside the try, so it ends in the same kBadRequest
// reply as any other refusal raised while building or running the query.
Reply HandleCount(Services& s, const Request& rq) {
  const RecordKind* kind = RecordKindOfCount(rq.code);
  try {
    if (kind == nullptr) throw GuardRefused("no such count");
    const std::string where = WhereClause(rq.body);
    const ListSpec& list = kind->list;
    // Kinds without an amount expression sum the constant 0, so their amount is 0.
    const std::string amount = kind->amountFen != nullptr ? kind->amountFen : "0";
    int64_t count = 0;
    int64_t amountFen = 0;
    s.db.Read([&](Connection& c) {
      // The guarded source applies the kind's scope, whose ?1 is bound next to the caller's
      // account, so the client's condition only narrows rows the caller may already see.
      GuardedQuery q(c.Handle(), {SourceOf(list)},
                     "SELECT count(*), coalesce(sum(" + amount + "), 0) FROM " + list.table + where);
      q.Bind(1, rq.accountId);
      // If no row comes back, the count and the amount stay 0.
      if (q.Step()) {
        count = sqlite3_column_int64(q.Handle(), 0);
        amountFen = sqlite3_column_int64(q.Handle(), 1);
      }
    });
    // Kinds with a fixed page size count pages by that size, so the page numbers agree with what
    // the page handler serves.
    const int64_t size = kind->fixedPageSize > 0 ? kind->fixedPageSize : s.options.pageSize;
    GetJFRecordNumReply reply{};
    reply.count = ClampInt32(count);
    reply.amount = ClampInt32(amountFen);
    // Rounds up: 45 records at 20 a page give (45 + 19) / 20 = 3 pages, and 0 records give 0
    // pages.
    reply.pages = ClampInt32((count + size - 1) / size);
    SetComposedText(reply.summary, SummaryLine(kind->summary, count, amountFen));
    Reply r = StatusRecordReply(kOk, reply);
    r.note = "count " + std::to_string(count);
    return r;
  } catch (const GuardRefused& e) {
    Reply r = StatusReply(kBadRequest);
    r.note = std::string("refused: ") + e.what();
    return r;
  }
}

}  // namespace

void RegisterRecordCountHandlers(DispatchTable& table) {
  for (const RecordKind& k : RecordKinds()) {
    // Kinds with countCode 0 are only paged and get no count command.
    if (k.countCode != 0) {
      table.Add(k.countCode, {HandleCount, ReplyForm::StatusRecord, kAnyBodySize, false});
    }
  }
}

}  // namespace marlo::topupd
