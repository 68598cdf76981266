// TUpdateFromWeb: before the login, asks the update server whether a newer
// version has been published. It fetches the small file UpdateTime.ini over
// Sollen, compares its UpdateTime with the installed version's BBUpdate in
// System.ini, and tells the login window:
//   0 (text)  progress and errors of a transfer
//   1         before each transfer attempt
//   5         a newer version exists (UpdateTime.ini stays for the updater)
//   6         no newer version, or the check failed
//   4, 10     the worker has finished
// Every notification runs on the window thread. Detaching the handler (the
// login window closing) is final at once: nothing already on its way to the
// window is delivered after it.
#pragma once

#include <QString>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "client/core/workers/worker_thread.h"

namespace marlo {

class IUpDownNetTran;
class TcpClient;

inline constexpr int kUpdateCheckOnly = 0;

struct UpdateOptions {
  std::string programDir;       // empty: the program's directory
  int port = 8695;
  int connectTimeoutMs = 30000;
  int readTimeoutMs = 60000;
  int stepMs = 100;             // the pauses between the steps
};

// A file to fetch: a name, and a folder under the program's directory.
struct UpdateFileItem {
  std::string name;
  std::string folder;
};

class TUpdateFromWeb : public WorkerThread {
  Q_OBJECT
 public:
  using NotifyHandler = Handler<int, QString>;

  // Reads the server list from System.ini and starts at once.
  TUpdateFromWeb(int mode, NotifyHandler handler, UpdateOptions options = {});
  ~TUpdateFromWeb() override;

  // Replaces the handler; an empty one detaches it, Sollen's progress too.
  void SetHandler(NotifyHandler handler);

 protected:
  void run() override;

 private:
  struct Slot;
  static void FromSollen(void* self, int32_t kind, const char* text);

  bool check();
  bool download();
  bool transfer(const UpdateFileItem& item, const std::string& path, const std::string& shownName);
  void notify(int kind, const QString& text = QString());

  const int mode_;
  UpdateOptions options_;
  std::vector<std::string> servers_;
  std::unique_ptr<TcpClient> connection_;
  IUpDownNetTran* transfer_ = nullptr;
  std::vector<UpdateFileItem> items_;
  std::shared_ptr<Slot> slot_;
};

}  // namespace marlo
