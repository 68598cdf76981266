/*
 * Runs the update check on a worker thread. The constructor reads the server list, creates the TCP
 * client and Sollen's transfer object, and starts the thread. run() then connects, compares the
 * published date with the installed one, and reports the outcome followed by the finishing kinds.
 * Every notification goes through notify(), which posts a call that reads the handler from a
 * shared Slot when it runs. SetHandler bumps the slot's generation, so a call posted earlier finds
 * a different generation and does nothing.
 */
#include "client/core/update/update_from_web.h"

#include <sys/stat.h>
#include <utime.h>

#include <ctime>
#include <filesystem>
#include <fstream>

#include "brevik/tcp_client.h"
#include "client/core/settings/ini_file.h"
#include "client/core/update/update_server.h"
#include "client/core/state/program_dir.h"
#include "common/datetime.h"
#include "common/text.h"
#include "updatekit/update_manifest.h"
#include "sollen/up_down_net_tran.h"

namespace marlo {
namespace {


// Dates as the INI files hold them: "2007-09-01" or "YYYY-MM-DD hh:nn:ss".
std::optional<DateTime> ReadDate(const IniFile& ini, const char* section, const char* key) {
  // The value is trimmed first, so surrounding spaces in the INI do not defeat parsing.
  return DateTime::parse(Trim(ini.readString(section, key)));
}

// Sets a file's modification time to a local date-time.
void SetFileTime(const std::string& path, DateTime when) {
  if (!when.isValid()) return;
  const DateTime::Parts p = when.parts();
  std::tm tm{};
  tm.tm_year = p.year - 1900;
  tm.tm_mon = p.month - 1;
  tm.tm_mday = p.day;
  tm.tm_hour = p.hour;
  tm.tm_min = p.minute;
  tm.tm_sec = p.second;
  // A value of -1 lets mktime decide whether daylight saving applies to that local date.
  tm.tm_isdst = -1;
  const time_t t = mktime(&tm);
  // mktime gives -1 for a date it cannot represent; the file then keeps its current time.
  if (t == static_cast<time_t>(-1)) return;
  utimbuf times{t, t};
  utime(path.c_str(), &times);
}

}  // namespace

// The handler and its generation: what is posted to the window checks, when
// it runs, that the handler it was meant for is still the one set.
struct TUpdateFromWeb::Slot {
  std::mutex mutex;
  NotifyHandler handler;
  uint64_t generation = 0;
};

TUpdateFromWeb::TUpdateFromWeb(int mode, NotifyHandler handler, UpdateOptions options)
    : mode_(mode), options_(std::move(options)), slot_(std::make_shared<Slot>()) {
  slot_->handler = std::move(handler);
  const std::string dir = options_.programDir.empty() ? ProgramDirectory() : options_.programDir;
  options_.programDir = dir;
  servers_ = ReadUpdateServers(dir);
  // ConnectFirstReachable in run() sets the host to each listed server in turn; with an empty list
  // the connection keeps this host.
  connection_ = std::make_unique<TcpClient>("127.0.0.1", options_.port, options_.readTimeoutMs);
  GeTUpDownNetTran(&transfer_, "127.0.0.1", 1234, 1);
  // Sollen's progress is routed here only when a handler exists at construction; SetHandler can
  // attach it later.
  if (transfer_ && slot_->handler) transfer_->SetNotifyHandler(&TUpdateFromWeb::FromSollen, this);
  start();
}

TUpdateFromWeb::~TUpdateFromWeb() {
  // The worker is stopped and joined before Sollen is detached and released, so run() never uses a
  // released transfer object.
  terminateWorker();
  wait();
  if (transfer_) {
    transfer_->SetNotifyHandler(nullptr, nullptr);
    transfer_->Release();
  }
}

void TUpdateFromWeb::SetHandler(NotifyHandler handler) {
  const bool any = static_cast<bool>(handler);
  {
    std::lock_guard lock(slot_->mutex);
    slot_->handler = std::move(handler);
    // Bumping the generation invalidates every call already posted with the old value.
    ++slot_->generation;
  }
  // Outside the slot's lock: Sollen calls in holding its own lock, then takes
  // the slot's. Whatever it still reports finds the slot cleared already.
  if (transfer_) {
    if (any) transfer_->SetNotifyHandler(&TUpdateFromWeb::FromSollen, this);
    else transfer_->SetNotifyHandler(nullptr, nullptr);
  }
}

void TUpdateFromWeb::FromSollen(void* self, int32_t kind, const char* text) {
  static_cast<TUpdateFromWeb*>(self)->notify(kind, QString::fromUtf8(text));
}

void TUpdateFromWeb::notify(int kind, const QString& text) {
  std::lock_guard lock(slot_->mutex);
  if (!slot_->handler) return;
  // The call captures the slot, not this, and the generation at posting time. For example, a call
  // posted at generation 3 finds 4 after a SetHandler and returns without calling.
  deliver([slot = slot_, generation = slot_->generation, kind, text] {
    NotifyHandler handler;
    {
      std::lock_guard current(slot->mutex);
      if (slot->generation != generation) return;
      handler = slot->handler;
    }
    // The handler is called outside the slot's lock; std::mutex is not recursive, so a handler
    // that calls SetHandler would otherwise deadlock.
    handler(kind, text);
  });
}

void TUpdateFromWeb::run() {
  (void)mode_;  // the client only ever checks
  // Whether a server answered is not checked here; FetchUpdateFile connects on its own when the
  // connection is down.
  ConnectFirstReachable(*connection_, servers_, options_.connectTimeoutMs, [this] { return terminating(); });
  bool newer = false;
  try {
    newer = check();
  } catch (...) {
    // Any exception from the check counts as no newer version, so kind 6 is reported.
    newer = false;
  }
  notify(newer ? 5 : 6);
  items_.clear();
  pause(options_.stepMs);
  notify(4);
  notify(10);
  connection_->Disconnect();
}

bool TUpdateFromWeb::check() {
  const IniFile system(JoinPath(options_.programDir, kSystemIniFileName));
  // Without a readable BBUpdate, the present moment is used, so only an UpdateTime later than now
  // counts as newer.
  const DateTime installed = ReadDate(system, "Config", "BBUpdate").value_or(DateTime::now());
  pause(options_.stepMs);
  items_ = {UpdateFileItem{kUpdateTimeFileName, ""}};
  const std::string local = JoinPath(options_.programDir, kUpdateTimeFileName);
  std::error_code ec;
  // An UpdateTime.ini already on disk is compared without downloading it again.
  if (!std::filesystem::exists(local, ec) && !download()) return false;
  if (!std::filesystem::exists(local, ec)) return false;
  const IniFile update(local);
  // A missing or unreadable UpdateTime falls back to a fixed early date, which an installed date
  // after it outranks.
  const DateTime published = ReadDate(update, "Update", "UpdateTime").value_or(*DateTime::parse("2007-09-01"));
  const bool newer = published > installed;
  // Removing the file when it is not newer makes the next check download it afresh.
  if (!newer) std::filesystem::remove(local, ec);
  return newer;
}

bool TUpdateFromWeb::download() {
  for (const UpdateFileItem& item : items_) {
    // pause returns false once the worker is stopping, which ends the downloads as a failure.
    if (!pause(options_.stepMs)) return false;
    const std::string name = Trim(item.name);
    if (name.empty()) continue;
    std::string folder = Trim(item.folder);
    try {
      if (!folder.empty()) {
        // A trailing slash is added so that folder + name forms a path under the folder.
        if (folder.back() != '/') folder += '/';
        std::filesystem::create_directories(JoinPath(options_.programDir, folder));
      }
      const std::string path = JoinPath(options_.programDir, folder + name);
      notify(0, QString::fromStdString("开始更新文件 " + name));
      if (!transfer(item, path, name)) {
        notify(0, QString::fromStdString("更新文件失败:" + folder + name));
        return false;
      }
    } catch (const std::exception&) {
      notify(0, QString::fromStdString("更新文件失败:" + name));
      return false;
    }
  }
  return true;
}

bool TUpdateFromWeb::transfer(const UpdateFileItem& item, const std::string& path, const std::string& name) {
  UpdateFetch fetch;
  fetch.transfer = transfer_;
  fetch.connection = connection_.get();
  fetch.connectTimeoutMs = options_.connectTimeoutMs;
  fetch.notify = [this](int kind, const std::string& text) { notify(kind, QString::fromStdString(text)); };
  fetch.stopping = [this] { return terminating(); };
  // The sink truncates and rewrites the whole file. Its runtime_error is caught inside
  // FetchUpdateFile and counts as a failed attempt.
  return FetchUpdateFile(fetch, Trim(item.name), name, [&path](double stamp, const char* data, size_t size) {
    {
      std::ofstream file(path, std::ios::binary | std::ios::trunc);
      if (!file) throw std::runtime_error("无法写入 " + path);
      file.write(data, static_cast<std::streamsize>(size));
      if (!file) throw std::runtime_error("无法写入 " + path);
    }
    // The time is set only after the stream's scope has closed the file, so the final write does
    // not replace the stamped time.
    SetFileTime(path, DateTime(stamp));
  });
}

}  // namespace marlo
