// A topupd of the test's own and a logged-in library session, as the login
// window leaves them for the workers: the state has the account and the
// dialect, the data module its template.
#pragma once

#include <dirent.h>
#include <signal.h>

#include <fstream>
#include <memory>
#include <string>

#include "client/core/data/pub_data.h"
#include "client/core/state/client_state.h"
#include "common/dialect.h"
#include "tessin_client.h"
#include "topupd_process.h"

namespace marlo::test {

inline constexpr char kUser[] = "8001";

// Starts topupd with a quick carrier, logs in through the library and fills
// the state.
class ServerSession {
 public:
  explicit ServerSession(std::vector<std::string> extra = {}) {
    extra.insert(extra.end(), {"--carrier-delay-ms", "150"});
    server = std::make_unique<TopupdProcess>(extra);
    UseFixedFingerprint();
    CloseAPI(true);
    // A short read time-out, so that a server that stopped answering is noticed soon.
    ready = server->running() && InitAPI("127.0.0.1", server->mainPort(), 2, server->messagePort());
    uint8_t rc = 0xFF;
    const LoginReply reply = LogIn(kUser, kPassword, &rc);
    ready = ready && rc == 0 && reply.accountId > 0;
    State().reset();
    State().AccountID = reply.accountId;
    State().Dialect = DialectFromLoginByte(static_cast<uint8_t>(reply.dialect));
    ready = ready && data.create({std::string(MARLO_SOURCE_DIR) + "/common/DRJF.xml", server->folder() + "/clidata.db"}, {});
  }
  ~ServerSession() { CloseAPI(true); }

  // Freezes or thaws the server process: it stops answering but keeps its
  // sessions, as a server behind a broken network would.
  void freeze(bool on) const {
    const pid_t pid = Pid();
    if (pid > 0) ::kill(pid, on ? SIGSTOP : SIGCONT);
  }

  std::unique_ptr<TopupdProcess> server;
  TdmPubData data;
  bool ready = false;

 private:
  // The server is the process whose command line names our database.
  pid_t Pid() const {
    DIR* proc = opendir("/proc");
    if (!proc) return -1;
    pid_t found = -1;
    while (dirent* e = readdir(proc)) {
      const pid_t pid = static_cast<pid_t>(std::atoi(e->d_name));
      if (pid <= 0) continue;
      std::ifstream in("/proc/" + std::string(e->d_name) + "/cmdline", std::ios::binary);
      std::string cmdline((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      if (cmdline.find(server->dbPath()) != std::string::npos && cmdline.find("topupd") != std::string::npos) {
        found = pid;
        break;
      }
    }
    closedir(proc);
    return found;
  }
};

}  // namespace marlo::test
