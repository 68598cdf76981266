/*
 * Installs the version named in UpdateTime.ini. Installer::run takes the work-area lock, undoes
 * any leftover of an earlier run, then hands the work to a Job. The Job reads the list without the
 * clerk's files, skips files that already match, checks disk space and connects. It then fetches
 * each remaining file part by part into staging, stages System.ini with the new time, and swaps
 * every staged path in with the program last. Job holds references to the Installer's options,
 * handler and cancel flag, so it lives only inside Installer::run.
 */
#include "calder/install/installer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <stdexcept>

#include "brevik/tcp_client.h"
#include "client/core/settings/ini_file.h"
#include "client/core/update/update_server.h"
#include "common/datetime.h"
#include "common/sha256.h"
#include "updatekit/clerk_files.h"
#include "updatekit/swap.h"
#include "updatekit/update_manifest.h"
#include "sollen/up_down_net_tran.h"

namespace marlo::calder {
namespace {

namespace fs = std::filesystem;
using updatekit::IsClerkFile;
using updatekit::Recovery;
using updatekit::RollBackAndClear;
using updatekit::SwapIn;
using updatekit::SwapResult;
using updatekit::WorkArea;
using updatekit::WorkAreaLock;

constexpr char kProgramName[] = "marlo";
// A 1 MiB margin on top of the bytes to fetch: with 10 MiB to fetch, checkSpace asks for 11 MiB
// free.
constexpr uint64_t kSpaceReserve = uint64_t{1} << 20;

// The installed file is already the listed one.
bool Unchanged(const WorkArea& area, const UpdateFileEntry& e) {
  struct stat st {};
  const std::string path = area.target(e.path());
  // lstat does not follow links, so a symlink or a missing file counts as changed and is fetched
  // again. Size and the executable bit are compared first, so the file is hashed only when both
  // already match.
  if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  if (static_cast<uint64_t>(st.st_size) != e.size || ((st.st_mode & S_IXUSR) != 0) != e.executable) return false;
  return Sha256OfFile(path) == e.sha256;
}

// Gets one transfer interface when built and releases it when destroyed, so each Job holds one for
// its whole life.
struct TransferObject {
  IUpDownNetTran* tran = nullptr;
  TransferObject() { GeTUpDownNetTran(&tran, "127.0.0.1", 1234, 1); }
  ~TransferObject() {
    if (tran) tran->Release();
  }
};

// One run, from the list to the swap.
class Job {
 public:
  // connection_ is only built here; run connects it when there is something to fetch.
  Job(const WorkArea& area, const InstallerOptions& options, const Installer::ProgressHandler& progress,
      const std::atomic<bool>& cancelled)
      : area_(area), options_(options), progress_(progress), cancelled_(cancelled),
        connection_("127.0.0.1", options.port, options.readTimeoutMs) {}

  bool run(std::string* error);
  // After a failed run: whether the installed files are as they were.
  bool intact() const { return intact_; }

 private:
  bool fail(std::string why) {
    error_ = std::move(why);
    return false;
  }
  bool readList();
  bool checkSpace(uint64_t needed);
  bool fetch(const UpdateFileEntry& e);
  bool stageSystemIni();
  void report() {
    if (progress_) progress_(state_);
  }

  const WorkArea& area_;
  const InstallerOptions& options_;
  const Installer::ProgressHandler& progress_;
  const std::atomic<bool>& cancelled_;
  TcpClient connection_;
  TransferObject transfer_;
  UpdateManifest list_;
  InstallProgress state_;
  std::string error_;
  bool intact_ = true;
};

bool Job::readList() {
  const std::string path = area_.target(kUpdateTimeFileName);
  if (!fs::exists(path)) return fail("没有找到升级文件列表 UpdateTime.ini");
  const IniFile ini(path);
  std::string why;
  auto list = ReadUpdateManifest([&ini](std::string_view s, std::string_view k) { return ini.readString(s, k); }, &why);
  if (!list) return fail("升级文件列表有误：" + why);
  const auto time = DateTime::parse(list->updateTime);
  if (!time) return fail("升级文件列表有误：发布时间不合法");
  list_.updateTime = time->toString();
  // The clerk's files stay the clerk's, whatever a list says (one published
  // by an older server may name them).
  for (UpdateFileEntry& e : list->files) {
    if (IsClerkFile(e.path())) {
      std::fprintf(stderr, "calder: %s left alone: the clerk's files are never replaced by an update\n",
                   e.path().c_str());
      continue;
    }
    list_.files.push_back(std::move(e));
  }
  return true;
}

bool Job::checkSpace(uint64_t needed) {
  struct statvfs fsInfo {};
  // When the file system cannot be queried, the check is skipped rather than failing the run.
  if (::statvfs(area_.programDir().c_str(), &fsInfo) != 0) return true;
  const uint64_t free = static_cast<uint64_t>(fsInfo.f_bavail) * fsInfo.f_frsize;
  if (free >= needed + kSpaceReserve) return true;
  return fail("磁盘空间不足：需要 " + SizeText(needed + kSpaceReserve) + "，只有 " + SizeText(free));
}

bool Job::fetch(const UpdateFileEntry& e) {
  const std::string staged = area_.staged(e.path());
  std::error_code ec;
  fs::create_directories(fs::path(staged).parent_path(), ec);
  const int fd = ::open(staged.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return fail("无法写入文件：" + e.path() + "（" + std::strerror(errno) + "）");
  std::unique_ptr<int, void (*)(int*)> closer(new int(fd), [](int* f) { ::close(*f); delete f; });

  UpdateFetch fetch;
  fetch.transfer = transfer_.tran;
  fetch.connection = &connection_;
  fetch.connectTimeoutMs = options_.connectTimeoutMs;
  std::string lastNote;
  fetch.notify = [&lastNote](int kind, const std::string& text) {
    if (kind == 0) lastNote = text;
  };
  fetch.stopping = [this] { return cancelled_.load(); };

  Sha256 whole;
  uint64_t written = 0;
  bool mismatch = false;
  std::string writeError;
  for (const std::string& part : e.parts) {
    mismatch = false;
    // Each part string is also the expected SHA-256 of the data handed to the callback, so the
    // data is checked before it is written. mismatch and writeError are set before the throw, so
    // the checks after the call can tell those failures from a network one.
    const bool ok = FetchUpdateFile(fetch, part, e.path(), [&](double, const char* data, size_t size) {
      if (Sha256Hex(std::string_view(data, size)) != part) {
        mismatch = true;
        throw std::runtime_error("校验失败");
      }
      for (size_t done = 0; done < size;) {
        // Writing at written + done puts each chunk right after the previous one across all parts.
        // Short writes loop, EINTR retries, and a zero or negative result aborts.
        const ssize_t n = ::pwrite(fd, data + done, size - done, static_cast<off_t>(written + done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
          writeError = std::strerror(errno);
          throw std::runtime_error(writeError);
        }
        done += static_cast<size_t>(n);
      }
      whole.add(data, size);
      written += size;
      state_.bytes += size;
      report();
    });
    // The checks go from most specific to least: write error, bad part, cancel, then a download
    // failure with the last note of kind 0.
    if (ok) continue;
    if (!writeError.empty()) return fail("无法写入文件：" + e.path() + "（" + writeError + "）");
    if (mismatch) return fail("文件校验失败：" + e.path());
    if (cancelled_) return fail("升级已取消");
    return fail("下载文件失败：" + e.path() + (lastNote.empty() ? "" : "\n" + lastNote));
  }
  // fsync makes the staged data durable before the swap can expose it.
  if (::fchmod(fd, e.executable ? 0755 : 0644) != 0 || ::fsync(fd) != 0)
    return fail("无法写入文件：" + e.path() + "（" + std::strerror(errno) + "）");
  // Every part can match while the file is still wrong, for example when the list leaves a part
  // out, so the size and the whole-file hash are checked too.
  if (written != e.size || whole.hex() != e.sha256) return fail("文件校验失败：" + e.path());
  return true;
}

// The installed System.ini with the new version's time, swapped in with the
// files: the time and the files change together or not at all.
bool Job::stageSystemIni() {
  const std::string staged = area_.staged(kSystemIniFileName);
  std::error_code ec;
  fs::create_directories(fs::path(staged).parent_path(), ec);
  const std::string installed = area_.target(kSystemIniFileName);
  // Copying the installed file keeps its other settings; only BBUpdate is rewritten in the staged
  // copy.
  if (fs::exists(installed, ec)) fs::copy_file(installed, staged, fs::copy_options::overwrite_existing, ec);
  std::string why;
  if (ec || !IniFile(staged).writeString("Config", "BBUpdate", list_.updateTime, &why))
    return fail("无法写入 System.ini：" + (ec ? ec.message() : why));
  return true;
}

bool Job::run(std::string* error) {
  const bool ok = [&] {
    if (!readList()) return false;
    std::vector<const UpdateFileEntry*> wanted;
    uint64_t needed = 0;
    for (const UpdateFileEntry& e : list_.files) {
      // Files that already match are neither counted in needed nor fetched. When all match, no
      // connection is made and only System.ini is swapped.
      if (Unchanged(area_, e)) continue;
      wanted.push_back(&e);
      needed += e.size;
    }
    if (!checkSpace(needed)) return false;
    state_.files = static_cast<int>(wanted.size());
    state_.totalBytes = needed;
    report();
    if (!wanted.empty())
      ConnectFirstReachable(connection_, ReadUpdateServers(area_.programDir()), options_.connectTimeoutMs,
                            [this] { return cancelled_.load(); });
    state_.stage = InstallProgress::Stage::Downloading;
    std::vector<std::string> paths;
    const UpdateFileEntry* program = nullptr;
    for (const UpdateFileEntry* e : wanted) {
      ++state_.file;
      state_.name = e->path();
      report();
      if (!fetch(*e)) return false;
      // The program goes in last: until then, a start finds the old one.
      if (e->path() == kProgramName) program = e;
      else paths.push_back(e->path());
    }
    connection_.Disconnect();
    if (!stageSystemIni()) return false;
    paths.push_back(kSystemIniFileName);
    if (program) paths.push_back(program->path());
    // This is the last point where a cancel is honoured; once SwapIn starts, the run goes to its
    // end.
    if (cancelled_) return fail("升级已取消");
    state_.stage = InstallProgress::Stage::Installing;
    report();
    std::string why;
    const SwapResult swapped = SwapIn(area_, paths, {}, &why);
    // Only a failed rollback leaves the installed files changed; any other failed swap still
    // counts as intact.
    intact_ = swapped != SwapResult::RollBackFailed;
    if (swapped != SwapResult::Installed) return fail("无法替换文件：" + why);
    return true;
  }();
  if (!ok && error) *error = error_;
  return ok;
}

}  // namespace

std::string SizeText(uint64_t bytes) {
  char text[32];
  // Megabytes from 1 MiB up, else kilobytes: 1572864 gives 1.5 MB, 12288 gives 12.0 KB, 500 gives
  // 0.5 KB.
  if (bytes >= (uint64_t{1} << 20)) std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / 1048576.0);
  else std::snprintf(text, sizeof text, "%.1f KB", static_cast<double>(bytes) / 1024.0);
  return text;
}

Installer::Installer(InstallerOptions options, ProgressHandler progress)
    : options_(std::move(options)), progress_(std::move(progress)) {}

bool Installer::run(std::string* error) {
  intact_ = true;
  const WorkArea area(options_.programDir);
  const auto lock = WorkAreaLock::tryTake(area, true);
  if (!lock) {
    if (error) *error = "另一个升级程序正在运行";
    return false;
  }
  std::string why;
  // Leftovers of an interrupted run are undone before anything new is staged. If that fails, the
  // install is refused and reported as not intact.
  if (RollBackAndClear(area, &why) == Recovery::Failed) {
    if (error) *error = "上次未完成的升级无法撤销：" + why;
    intact_ = false;
    return false;
  }
  Job job(area, options_, progress_, cancelled_);
  const bool ok = job.run(error);
  // A success is always intact; a failure is intact unless the Job's swap could not be rolled
  // back.
  intact_ = ok || job.intact();
  // On a failure nothing of the new version stays, and without the list the
  // next check asks the server again. A swap that could not be undone keeps
  // its journal and the files set aside: the next start finishes the undo.
  if (!ok && intact_) area.clear();
  std::error_code ec;
  // UpdateTime.ini is removed after every run that got past the lock and the recovery, whether it
  // succeeded or failed.
  fs::remove(area.target(kUpdateTimeFileName), ec);
  return ok;
}

}  // namespace marlo::calder
