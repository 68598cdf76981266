#include "api/recordset/load_query.h"

#include <string>
#include <string_view>

#include "api/channel/return_codes.h"
#include "common/dataset.h"
#include "common/recordset_xml.h"

namespace marlo {

int32_t LoadQueryFromReply(DataSet& query, std::span<const uint8_t> reply) {
  if (reply.empty()) return kEmptyReply;
  try {
    const std::string_view document(reinterpret_cast<const char*>(reply.data()), reply.size());
    std::string error;
    return LoadRecordsetXml(query, document, &error) ? kDone : kBadRecordset;
  } catch (...) {
    return kBadRecordset;  // out of memory while reading: the query is still untouched
  }
}

}  // namespace marlo
