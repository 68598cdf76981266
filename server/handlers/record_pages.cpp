// One page of a record window (commands 153, 154, 164, 166, 168, 170, 173,
// 180, 182, 184) and the payment window's list of today (176): the body is
// the page number and the window's condition text. A page before the first
// or past the last is an empty recordset; a refused condition an empty reply.
#include <cstring>

#include "server/handlers/client_condition.h"
#include "server/handlers/handlers.h"
#include "server/handlers/record_kinds.h"

namespace marlo::topupd {

namespace {

Reply HandlePage(Services& s, const Request& rq) {
  const RecordKind* kind = RecordKindOfPage(rq.code);
  if (kind == nullptr || rq.body.size() < sizeof(int32_t)) {
    return RefusedRecordset(GuardRefused("request without page number"));
  }
  int32_t page = 0;
  std::memcpy(&page, rq.body.data(), sizeof page);
  const int64_t size = kind->fixedPageSize > 0 ? kind->fixedPageSize : s.options.pageSize;
  const int64_t limit = page >= 1 ? size : 0;
  const int64_t offset = page >= 1 ? (int64_t{page} - 1) * size : 0;
  try {
    const std::string where = WhereClause(rq.body.subspan(sizeof(int32_t)));
    const ListSpec& list = kind->list;
    Recordset pageRows = s.db.Read([&](Connection& c) {
      GuardedQuery q(c.Handle(), {SourceOf(list)},
                     "SELECT " + ColumnList(list) + " FROM " + list.table + where + " ORDER BY " +
                         list.order + " LIMIT ?2 OFFSET ?3");
      q.Bind(1, rq.accountId);
      q.Bind(2, limit);
      q.Bind(3, offset);
      return RecordsetFromQuery(q, list.columns, static_cast<size_t>(size));
    });
    return RecordsetReply(std::move(pageRows), "page " + std::to_string(page));
  } catch (const GuardRefused& e) {
    return RefusedRecordset(e);
  }
}

}  // namespace

void RegisterRecordPageHandlers(DispatchTable& table) {
  for (const RecordKind& k : RecordKinds()) {
    table.Add(k.pageCode, {HandlePage, ReplyForm::Recordset, kAnyBodySize, false});
  }
}

}  // namespace marlo::topupd
