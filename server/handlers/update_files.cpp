// The update port: the whole request is an UpdateFileRequest (1 at offset 0,
// then the file name). Until update files are served every request gets
// status 1 and a text saying there is nothing to fetch.
#include "common/records.h"
#include "server/handlers/handlers.h"
#include "server/replies.h"

namespace marlo::topupd {

namespace {

Reply HandleUpdateFile(Services&, const Request&) {
  Reply r;
  const int32_t status = 1;
  r.bytes.assign(reinterpret_cast<const char*>(&status), sizeof status);
  r.bytes += ToGbk("暂无更新文件").value_or("");
  r.status = "1";
  r.note = "no update files";
  return r;
}

}  // namespace

void RegisterUpdateFileHandlers(DispatchTable& table) {
  table.Add(1, {HandleUpdateFile, ReplyForm::Record, sizeof(UpdateFileRequest) - sizeof(int32_t),
                true});
}

}  // namespace marlo::topupd
