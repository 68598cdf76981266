// The update port: the whole request is an UpdateFileRequest (1 at offset 0,
// then the file name). Files are served from one folder (--update-dir, by
// default "updates" beside the database); a name is a bare file name, never
// a path. The reply is status 0, the file's time stamp (a day count, 8 bytes)
// and its bytes, or a non-zero status and a text saying why:
//   1 no such file, 2 a name that is no bare file name, 3 unreadable or too big.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <ctime>

#include "brevik/frame.h"
#include "common/datetime.h"
#include "common/gbk.h"
#include "common/records.h"
#include "server/handlers/handlers.h"
#include "server/replies.h"

namespace marlo::topupd {

namespace {

constexpr int32_t kNoFile = 1;
constexpr int32_t kBadName = 2;
constexpr int32_t kUnreadable = 3;

bool IsBareName(const std::string& name) {
  if (name.empty() || name == "." || name.find("..") != std::string::npos) return false;
  for (const char ch : name) {
    if (ch == '/' || ch == '\\' || static_cast<unsigned char>(ch) < 0x20) return false;
  }
  return true;
}

Reply Failure(int32_t status, std::string_view text, std::string note) {
  Reply r;
  r.bytes.assign(reinterpret_cast<const char*>(&status), sizeof status);
  r.bytes += ToGbk(text).value_or("");
  r.status = std::to_string(status);
  r.note = std::move(note);
  return r;
}

// The file's modification time as the client's day count, in local time.
double TimeStamp(const struct stat& st) {
  std::tm tm{};
  localtime_r(&st.st_mtime, &tm);
  const auto dt = DateTime::fromParts(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour,
                                      tm.tm_min, tm.tm_sec);
  return dt ? dt->days() : 0.0;
}

Reply HandleUpdateFile(Services& s, const Request& rq) {
  const char* field = reinterpret_cast<const char*>(rq.body.data());
  const std::string name = FromGbk(std::string_view(field, strnlen(field, rq.body.size())));
  if (!IsBareName(name)) return Failure(kBadName, "文件名不合法：" + name, "refused name " + name);

  const std::string path = UpdateFolder(s.options) + "/" + name;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return Failure(kNoFile, "文件不存在：" + name, "no file " + path);
  struct stat st {};
  Reply r;
  constexpr size_t kHead = sizeof(int32_t) + sizeof(double);
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    r = Failure(kNoFile, "文件不存在：" + name, "not a file " + path);
  } else if (static_cast<uint64_t>(st.st_size) + kHead > kMaxFramePayload) {
    r = Failure(kUnreadable, "文件过大：" + name, "too big " + path);
  } else {
    const int32_t status = 0;
    const double stamp = TimeStamp(st);
    r.bytes.resize(kHead + static_cast<size_t>(st.st_size));
    std::memcpy(r.bytes.data(), &status, sizeof status);
    std::memcpy(r.bytes.data() + sizeof status, &stamp, sizeof stamp);
    size_t done = kHead;
    while (done < r.bytes.size()) {
      const ssize_t n = ::read(fd, r.bytes.data() + done, r.bytes.size() - done);
      if (n <= 0) break;
      done += static_cast<size_t>(n);
    }
    if (done != r.bytes.size()) {
      r = Failure(kUnreadable, "读取文件失败：" + name, "short read " + path);
    } else {
      r.status = "0";
      r.note = name + " " + std::to_string(st.st_size) + " bytes";
    }
  }
  ::close(fd);
  return r;
}

}  // namespace

void RegisterUpdateFileHandlers(DispatchTable& table) {
  table.Add(1, {HandleUpdateFile, ReplyForm::Record, sizeof(UpdateFileRequest) - sizeof(int32_t),
                true});
}

}  // namespace marlo::topupd
