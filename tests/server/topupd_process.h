// The real topupd binary as a child process: a fresh demo database in a
// temporary folder, ephemeral loopback ports read from its ready line, its
// log (stderr) in a file the tests read.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace marlo::test {

class TopupdProcess {
 public:
  // Starts topupd --demo with the given extra options, serving TLS with the
  // test certificates unless they include --insecure-plaintext or --tls-cert;
  // points this process's transport at it (tls_certificates.h).
  explicit TopupdProcess(std::vector<std::string> extraOptions = {});
  ~TopupdProcess();
  TopupdProcess(const TopupdProcess&) = delete;
  TopupdProcess& operator=(const TopupdProcess&) = delete;

  bool running() const { return pid_ > 0; }
  pid_t pid() const { return pid_; }
  int mainPort() const { return mainPort_; }
  int messagePort() const { return messagePort_; }
  int updatePort() const { return updatePort_; }
  const std::string& dbPath() const { return dbPath_; }
  const std::string& folder() const { return folder_; }
  bool plaintext() const { return plaintext_; }
  // The CA file a client trusts to accept this server ("" in plaintext).
  std::string caFile() const;

  std::string log() const;
  // The first match of pattern in the log, waiting for it up to the time-out.
  std::optional<std::smatch> waitForLog(const std::regex& pattern,
                                        std::chrono::milliseconds timeout = std::chrono::seconds(5));

  // SIGTERM (or the signal given) and wait; the exit status (-1 when it did
  // not exit normally).
  int terminate(int signal = 15);
  // SIGKILL and wait.
  void kill();
  // Starts the server again on the same database and ports, with or without
  // --demo: either way it serves what is there (--demo-reset among the
  // options replaces it by a fresh demo network).
  // `once`: options for this start only.
  bool restart(bool demo = false, const std::vector<std::string>& once = {});
  // Starts the server again on the same ports with a new demo database: a
  // server that knows none of the logins its clients made.
  bool restartOnNewDatabase();

 private:
  bool launch(bool demo, const std::vector<std::string>& once);

  std::vector<std::string> extraOptions_;
  std::string folder_;
  std::string dbPath_;
  std::string logPath_;
  pid_t pid_ = -1;
  int mainPort_ = 0;
  int messagePort_ = 0;
  int updatePort_ = 0;
  std::string logCopy_;
  bool plaintext_ = false;
};

}  // namespace marlo::test
