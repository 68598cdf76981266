#include "client/core/update/update_from_web.h"

#include <sys/stat.h>
#include <utime.h>

#include <ctime>
#include <filesystem>
#include <fstream>

#include "brevik/memory_stream.h"
#include "brevik/tcp_client.h"
#include "client/core/settings/ini_file.h"
#include "client/core/state/program_dir.h"
#include "common/datetime.h"
#include "common/gbk.h"
#include "common/records.h"
#include "common/text.h"
#include "sollen/up_down_net_tran.h"

namespace marlo {
namespace {

constexpr char kSystemIni[] = "System.ini";
constexpr char kUpdateTimeIni[] = "UpdateTime.ini";

// Dates as the INI files hold them: "2007-09-01" or "YYYY-MM-DD hh:nn:ss".
std::optional<DateTime> ReadDate(const IniFile& ini, const char* section, const char* key) {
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
  tm.tm_isdst = -1;
  const time_t t = mktime(&tm);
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
  const IniFile system(JoinPath(dir, kSystemIni));
  for (const std::string& server : SplitText(system.readString("Config", "UpdateServer"), ","))
    if (!Trim(server).empty()) servers_.push_back(Trim(server));
  connection_ = std::make_unique<TcpClient>("127.0.0.1", options_.port, options_.readTimeoutMs);
  GeTUpDownNetTran(&transfer_, "127.0.0.1", 1234, 1);
  if (transfer_ && slot_->handler) transfer_->SetNotifyHandler(&TUpdateFromWeb::FromSollen, this);
  start();
}

TUpdateFromWeb::~TUpdateFromWeb() {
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
  deliver([slot = slot_, generation = slot_->generation, kind, text] {
    NotifyHandler handler;
    {
      std::lock_guard current(slot->mutex);
      if (slot->generation != generation) return;
      handler = slot->handler;
    }
    handler(kind, text);
  });
}

void TUpdateFromWeb::run() {
  (void)mode_;  // the client only ever checks
  for (const std::string& server : servers_) {
    if (terminating()) break;
    connection_->SetHost(server);
    if (connection_->Connect(options_.connectTimeoutMs)) break;
  }
  bool newer = false;
  try {
    newer = check();
  } catch (...) {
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
  const IniFile system(JoinPath(options_.programDir, kSystemIni));
  const DateTime installed = ReadDate(system, "Config", "BBUpdate").value_or(DateTime::now());
  pause(options_.stepMs);
  items_ = {UpdateFileItem{kUpdateTimeIni, ""}};
  const std::string local = JoinPath(options_.programDir, kUpdateTimeIni);
  std::error_code ec;
  if (!std::filesystem::exists(local, ec) && !download()) return false;
  if (!std::filesystem::exists(local, ec)) return false;
  const IniFile update(local);
  const DateTime published = ReadDate(update, "Update", "UpdateTime").value_or(*DateTime::parse("2007-09-01"));
  const bool newer = published > installed;
  if (!newer) std::filesystem::remove(local, ec);
  return newer;
}

bool TUpdateFromWeb::download() {
  for (const UpdateFileItem& item : items_) {
    if (!pause(options_.stepMs)) return false;
    const std::string name = Trim(item.name);
    if (name.empty()) continue;
    std::string folder = Trim(item.folder);
    try {
      if (!folder.empty()) {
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
  for (int attempt = 0; attempt < 3 && !terminating(); ++attempt) {
    try {
      if (!connection_->Connected()) connection_->Connect(options_.connectTimeoutMs);
      notify(1);
      UpdateFileRequest request{};
      request.one = 1;
      SetText(request.fileName, Trim(item.name));
      MemoryStream out;
      out.WriteValue(request);
      if (!transfer_ || !transfer_->SendStream(out, *connection_)) {
        connection_->Disconnect();
        continue;
      }
      MemoryStream in;
      if (!transfer_->ReceiveStream(in, *connection_)) {
        connection_->Disconnect();
        notify(0, QString::fromStdString(name + "接收超时"));
        continue;
      }
      in.Seek(0);
      int32_t status = -1;
      if (!in.ReadValue(status)) throw std::runtime_error("回复不完整");
      if (status != 0) {
        const std::string text(reinterpret_cast<const char*>(in.data()) + in.Position(), in.Size() - in.Position());
        notify(0, QString::fromStdString(name + "-" + FromGbk(text)));
        continue;
      }
      double stamp = 0;
      if (!in.ReadValue(stamp)) throw std::runtime_error("回复不完整");
      {
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        if (!file) throw std::runtime_error("无法写入 " + path);
        file.write(reinterpret_cast<const char*>(in.data()) + in.Position(),
                   static_cast<std::streamsize>(in.Size() - in.Position()));
        if (!file) throw std::runtime_error("无法写入 " + path);
      }
      SetFileTime(path, DateTime(stamp));
      return true;
    } catch (const std::exception& e) {
      notify(0, QString::fromStdString(name + "更新失败：" + e.what()));
    }
  }
  return false;
}

}  // namespace marlo
