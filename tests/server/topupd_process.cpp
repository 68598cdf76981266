/*
 * Runs the server binary as a child process for one test and keeps its ports, database path and
 * log file between starts. The constructor picks TLS or plaintext, points this process's client
 * transport at the same mode, makes a temporary folder and calls launch, which forks the server
 * with its stdout on a pipe and reads the first line to learn the three ports it bound. Those
 * ports are kept and passed back on each restart. terminate and kill reap the child and scan the
 * whole log for sanitizer race reports, and the destructor stops the child before it deletes the
 * folder.
 */
#include "topupd_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

#include "tls_certificates.h"

namespace marlo::test {

namespace {

// A race the server's sanitizer build found fails the test that ran it; the
// server's exit status alone is not looked at by every test.
void FailOnRaceReport(const std::string& log) {
  // The failure quotes the log from the first report to the end, so every later report is included
  // too.
  const size_t at = log.find("WARNING: ThreadSanitizer:");
  if (at != std::string::npos) ADD_FAILURE() << "topupd reported a data race:\n" << log.substr(at);
}

// MARLO_TOPUPD runs another build of the server under the same tests.
std::string BinaryPath() {
  const char* other = getenv("MARLO_TOPUPD");
  // An empty variable counts as unset, so the build tree's binary is used.
  return other != nullptr && *other != '\0' ? other : std::string(MARLO_BINARY_DIR) + "/bin/topupd";
}

}  // namespace

TopupdProcess::TopupdProcess(std::vector<std::string> extraOptions)
    : extraOptions_(std::move(extraOptions)) {
  // Only whole arguments match, so the option has to be its own element of the list.
  const auto given = [&](const char* option) {
    return std::find(extraOptions_.begin(), extraOptions_.end(), option) != extraOptions_.end();
  };
  plaintext_ = given("--insecure-plaintext");
  // The test certificates are added only when the test gave neither option; extraOptions_ keeps
  // them, so every restart serves TLS the same way.
  if (!plaintext_ && !given("--tls-cert")) {
    const CertificateFiles& tls = TestCertificates();
    extraOptions_.insert(extraOptions_.end(), {"--tls-cert", tls.certificate, "--tls-key", tls.key});
  }
  // The transport has to be set before any client connects; otherwise the client would speak the
  // wrong mode to the server.
  UseTestTransport(plaintext_);
  char pattern[] = "/tmp/topupd-test-XXXXXX";
  folder_ = mkdtemp(pattern);
  dbPath_ = folder_ + "/network.db";
  logPath_ = folder_ + "/topupd.log";
  // The first start always uses --demo and passes port 0 for all three ports, because mainPort_
  // and the others are still 0.
  launch(true, {});
}

TopupdProcess::~TopupdProcess() {
  // The server is stopped before its folder is deleted, so it no longer writes the log or the
  // database there.
  if (pid_ > 0) terminate();
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

bool TopupdProcess::launch(bool demo, const std::vector<std::string>& once) {
  // A restart takes the ports of the first start, as a restarted server would.
  std::vector<std::string> args = {BinaryPath(), "--db", dbPath_, "--bind", "127.0.0.1",
                                   "--port", std::to_string(mainPort_),
                                   "--message-port", std::to_string(messagePort_),
                                   "--update-port", std::to_string(updatePort_)};
  if (demo) args.push_back("--demo");
  // The fixed options come first, then the test's options, then the options for this start only.
  args.insert(args.end(), extraOptions_.begin(), extraOptions_.end());
  args.insert(args.end(), once.begin(), once.end());

  int out[2];
  // O_CLOEXEC keeps both pipe ends out of the exec'd server; the server keeps only the stdout copy
  // that dup2 makes.
  if (pipe2(out, O_CLOEXEC) != 0) return false;
  // This is read before the fork, because the child cannot get the test's pid afterwards.
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid == 0) {
    // The server goes with the test that started it, also when the test
    // crashes or is killed. (The signal follows the forking thread, so a
    // server is started from a thread that outlives it.)
    if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != parent) _exit(127);
    // The log is opened in append mode, so each restart adds to the same file that log() reads.
    const int log = open(logPath_.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    dup2(out[1], STDOUT_FILENO);
    dup2(log, STDERR_FILENO);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  // The parent drops its write end, so read returns 0 once the child exits or closes its stdout.
  close(out[1]);
  pid_ = pid;
  std::string line;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
    pollfd p{out[0], POLLIN, 0};
    // The 200 ms poll lets the loop check the 20 s deadline even while the server says nothing.
    if (poll(&p, 1, 200) <= 0) continue;
    char buf[256];
    const ssize_t n = read(out[0], buf, sizeof buf);
    if (n <= 0) break;
    line.append(buf, static_cast<size_t>(n));
  }
  close(out[0]);
  // For example, "topupd ready main=40123 message=40124 update=40125" sets all three ports. If
  // fewer than 3 fields parse, the child is killed and running() turns false.
  if (std::sscanf(line.c_str(), "topupd ready main=%d message=%d update=%d", &mainPort_,
                  &messagePort_, &updatePort_) != 3) {
    kill();
    return false;
  }
  return true;
}

std::string TopupdProcess::caFile() const { return plaintext_ ? std::string() : TestCertificates().caFile; }

std::string TopupdProcess::log() const {
  std::ifstream in(logPath_);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::optional<std::smatch> TopupdProcess::waitForLog(const std::regex& pattern,
                                                     std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    // The match holds iterators into logCopy_, so the returned smatch stays valid only until the
    // next call.
    logCopy_ = log();
    std::smatch m;
    if (std::regex_search(logCopy_, m, pattern)) return m;
    // The deadline is checked after the search, so even a zero time-out reads the log once.
    if (std::chrono::steady_clock::now() > deadline) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

int TopupdProcess::terminate(int signal) {
  if (pid_ <= 0) return -1;
  ::kill(pid_, signal);
  int status = 0;
  // waitpid has no time-out, so a server that ignores the signal blocks the test here.
  waitpid(pid_, &status, 0);
  pid_ = -1;
  FailOnRaceReport(log());
  // A child ended by a signal gives -1, whatever its status would have been.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void TopupdProcess::kill() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGKILL);
  int status = 0;
  waitpid(pid_, &status, 0);
  pid_ = -1;
  FailOnRaceReport(log());
}

bool TopupdProcess::restart(bool demo, const std::vector<std::string>& once) {
  // The old server is stopped first so it releases the ports the new one binds.
  if (pid_ > 0) terminate();
  return launch(demo, once);
}

bool TopupdProcess::restartOnNewDatabase() {
  if (pid_ > 0) terminate();
  // The counter is static and shared by all instances, so each new database name in this process
  // is different: network-1.db, then network-2.db. Old files stay in the folder until the
  // destructor deletes it.
  static int generation = 0;
  dbPath_ = folder_ + "/network-" + std::to_string(++generation) + ".db";
  return launch(true, {});
}

}  // namespace marlo::test
