// The kinds of records the record windows page through, by command code: the
// counting code and the page code of each window, what it lists, which rows
// of it the caller may see and the summary line of its count.
#pragma once

#include <cstdint>
#include <vector>

#include "server/handlers/recordset_reply.h"

namespace marlo::topupd {

enum class SummaryStyle {
  Amount,     // "总记录数： 3, 金额合计：-150"
  Fee,        // "总记录数： 3, 费用合计：36"
  CountOnly,  // "总记录数： 3"
};

struct RecordKind {
  int32_t countCode;         // 0: the kind is only paged
  int32_t pageCode;
  ListSpec list;
  const char* amountFen;     // summed into the count reply; nullptr: 0
  SummaryStyle summary;
  int fixedPageSize = 0;     // 0: the server's page size
};

const std::vector<RecordKind>& RecordKinds();
const RecordKind* RecordKindOfCount(int32_t code);
const RecordKind* RecordKindOfPage(int32_t code);

}  // namespace marlo::topupd
