// Loading a recordset reply into the caller's query.
#pragma once

#include <cstdint>
#include <span>

namespace marlo {

class DataSet;

// An empty reply gives 5 and a document that cannot be read gives 8; both leave
// the query exactly as it was (the reader swaps in its result only when the
// whole document was good). 0 when the query now holds the reply's rows.
int32_t LoadQueryFromReply(DataSet& query, std::span<const uint8_t> reply);

}  // namespace marlo
