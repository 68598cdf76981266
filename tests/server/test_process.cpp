// The process itself: its refusals at start, and a clean stop on SIGINT.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <regex>
#include <string>
#include <thread>

#include "tessin_client.h"
#include "topupd_process.h"

namespace marlo::test {
namespace {

// Runs the server binary through the shell and waits for it to exit. The options are pasted in
// unquoted, so they split at spaces. Loopback binding and port 0 for all three ports are always
// appended, and output is discarded. Returns the exit code on a normal exit, otherwise -1.
int RunTopupd(const std::string& options) {
  const std::string command = std::string(MARLO_BINARY_DIR) + "/bin/topupd " + options +
                              " --bind 127.0.0.1 --port 0 --message-port 0 --update-port 0"
                              " >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Each test gets a fresh folder from mkdtemp, and TearDown removes it with all its contents.
class Process : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/topupd-process-XXXXXX";
    // mkdtemp rewrites the XXXXXX of the local pattern in place, so the name is copied into
    // folder_ before the array goes out of scope.
    folder_ = mkdtemp(pattern);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  std::string folder_;
};

// A TCP connect to the loopback port succeeds only while something accepts on it. The socket is
// closed after either outcome.
bool Listening(int port) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const bool up = connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  close(fd);
  return up;
}

// A test that crashes does not leave its server running.
TEST(ProcessLife, ServerDiesWithTheCrashedTestThatStartedIt) {
  // The child reports its server's port and folder through this pipe, because the parent cannot
  // see the TopupdProcess object the child built.
  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  const pid_t test = fork();
  ASSERT_GE(test, 0);
  if (test == 0) {
    close(pipeFds[0]);
    // This server belongs to the child alone. The abort below skips its destructor, so if the
    // server stops, nothing the child runs stops it.
    TopupdProcess server;
    const std::string said = std::to_string(server.mainPort()) + " " + server.folder();
    // If the write fails the child exits normally with 1, which makes the WIFSIGNALED check fail.
    if (write(pipeFds[1], said.data(), said.size()) < 0) _exit(1);
    close(pipeFds[1]);
    abort();
  }
  close(pipeFds[1]);
  char buf[512] = {};
  // The buffer is zeroed and one byte is left free, so sscanf always gets a terminated string.
  ASSERT_GT(read(pipeFds[0], buf, sizeof buf - 1), 0);
  close(pipeFds[0]);
  int status = 0;
  waitpid(test, &status, 0);
  EXPECT_TRUE(WIFSIGNALED(status));
  int port = 0;
  char folder[400] = {};
  // %399s stops at whitespace and fits the 400-byte buffer.
  ASSERT_EQ(std::sscanf(buf, "%d %399s", &port, folder), 2);
  bool gone = false;
  // Polls up to 500 times, 10 ms apart, so the server has about five seconds to stop listening.
  for (int i = 0; i < 500 && !gone; ++i) {
    gone = !Listening(port);
    if (!gone) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(gone) << "port " << port;
  // The parent removes the folder because the aborted child never ran any cleanup.
  std::filesystem::remove_all(folder);
}

TEST_F(Process, DemoRefusesToReplaceAnotherDatabase) {
  const std::string path = folder_ + "/real.db";
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE Precious(x); INSERT INTO Precious VALUES(1);", nullptr,
                         nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);

  // Both demo options exit with 1 on an SQLite file that holds foreign tables, and the Precious
  // table must still be readable afterwards.
  EXPECT_EQ(RunTopupd("--demo --db " + path), 1);
  EXPECT_EQ(RunTopupd("--demo-reset --db " + path), 1);
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, "SELECT x FROM Precious", nullptr, nullptr, nullptr), SQLITE_OK)
      << "the file was left alone";
  sqlite3_close(db);
  // Nor is such a file served without --demo: it is not a topupd database.
  EXPECT_EQ(RunTopupd("--db " + path), 1);
}

TEST_F(Process, MissingDatabaseAndBadOptionsAreRefused) {
  // Each refusal has its own exit code: 1 for a missing database, which must not be created
  // either, 2 for an out-of-range port, and 0 for --help.
  EXPECT_EQ(RunTopupd("--db " + folder_ + "/none.db"), 1);
  EXPECT_FALSE(std::filesystem::exists(folder_ + "/none.db"));
  EXPECT_EQ(RunTopupd("--db x.db --port 99999"), 2);
  EXPECT_EQ(RunTopupd("--help"), 0);
}

// Counts the sales to a number by reading the file directly. Returns -1 when the step yields no
// row. The number is pasted into the SQL text.
int64_t SalesTo(const std::string& dbPath, const std::string& number) {
  sqlite3* db = nullptr;
  sqlite3_open(dbPath.c_str(), &db);
  sqlite3_stmt* s = nullptr;
  sqlite3_prepare_v2(db, ("SELECT count(*) FROM tJFRecord WHERE AddTelNum = '" + number + "'").c_str(),
                     -1, &s, nullptr);
  const int64_t n = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int64(s, 0) : -1;
  sqlite3_finalize(s);
  sqlite3_close(db);
  return n;
}

TEST(ProcessLife, RestartKeepsTheDataDemoResetReplacesItSigintStopsCleanly) {
  TopupdProcess server;
  ASSERT_TRUE(server.running());
  ASSERT_TRUE(Connect(server));
  ASSERT_EQ(LogIn("8001").result, 0);
  AddMoneyReply reply{};
  ASSERT_EQ(AddMoney(TopUpRequest("8001", "13900000071", 1000), &reply, 0, false), 0);
  ASSERT_EQ(+reply.status, 0);
  CloseAPI(true);

  ASSERT_TRUE(server.restart());
  EXPECT_EQ(SalesTo(server.dbPath(), "13900000071"), 1);
  // The command line it was started with keeps the books too.
  ASSERT_TRUE(server.restart(true));
  EXPECT_EQ(SalesTo(server.dbPath(), "13900000071"), 1);
  EXPECT_TRUE(server.waitForLog(std::regex("kept demo database")));
  ASSERT_TRUE(Connect(server));
  ASSERT_EQ(LogIn("8001").result, 0) << "served as it was";
  CloseAPI(true);
  // --demo-reset rebuilds the data, so the earlier sale is gone.
  ASSERT_TRUE(server.restart(false, {"--demo-reset"}));
  EXPECT_EQ(SalesTo(server.dbPath(), "13900000071"), 0) << "a fresh demo network";
  // terminate with SIGINT must end in exit status 0, and the log must show that the signal was
  // handled.
  EXPECT_EQ(server.terminate(SIGINT), 0);
  EXPECT_TRUE(server.waitForLog(std::regex("stopping on SIGINT")));
}

}  // namespace
}  // namespace marlo::test
