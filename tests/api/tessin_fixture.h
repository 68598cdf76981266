// A session against a scripted server: InitAPI in SetUp, CloseAPI(true) in
// TearDown, so every test starts on the first-call path with fresh connections.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "scripted_server.h"
#include "tessin/tessin.h"
#include "wire_bytes.h"

namespace marlo::test {

// Fingerprint sources all unreadable: the digest of the salt alone.
inline constexpr char kSaltOnlyFingerprint[] = "61DEE68F399E667D44C579888C6E5772";
inline constexpr int32_t kAccount = 4711;

// Points the library at an empty sysfs tree (made once per process).
inline void UseEmptySysfs() {
  static const std::string dir = [] {
    char path[] = "/tmp/tessin-sysfs-XXXXXX";
    return std::string(mkdtemp(path));
  }();
  setenv("TESSIN_SYSFS_ROOT", dir.c_str(), 1);
}

class TessinSession : public ::testing::Test {
 protected:
  static constexpr int32_t kTimeoutSeconds = 3;

  void SetUp() override {
    UseEmptySysfs();
    server_ = std::make_unique<ScriptedServer>([this](const Request& r) { return answer(r); });
    ASSERT_TRUE(InitAPI(" 127.0.0.1\t", server_->port(), kTimeoutSeconds, server_->port()));
    ASSERT_TRUE(server_->waitForConnections(2));  // main and customer
  }

  void TearDown() override {
    CloseAPI(true);
    SetMessagePump(nullptr);
    server_.reset();
  }

  // What the server answers to a command from now on (default: an empty frame).
  void serve(int32_t command, Reply reply) {
    serveWith(command, [reply](const Request&) { return reply; });
  }
  // ... or a handler deciding per request; it runs on the connection's server thread.
  void serveWith(int32_t command, std::function<Reply(const Request&)> handler) {
    std::lock_guard lock(mutex_);
    replies_[command] = std::move(handler);
  }

  // Logs in as kAccount with the numeric dialect.
  void logIn() {
    serve(150, Frame(I32(0) + Bytes(1042).i32(0, 0).i32(4, kAccount).u8(674, '0').str()));
    LoginRequest request{};
    LoginReply reply{};
    ASSERT_EQ(Login(request, &reply), 0);
    ASSERT_EQ(reply.accountId, kAccount);
  }

  // The most recent request, which must carry `command`.
  Request last(int32_t command) {
    const auto all = server_->requests();
    if (all.empty()) {
      ADD_FAILURE() << "no request arrived";
      return {};
    }
    EXPECT_EQ(all.back().command, command);
    return all.back();
  }

  std::unique_ptr<ScriptedServer> server_;

 private:
  Reply answer(const Request& r) {
    std::function<Reply(const Request&)> handler;
    {
      std::lock_guard lock(mutex_);
      const auto it = replies_.find(r.command);
      if (it == replies_.end()) return Frame({});
      handler = it->second;
    }
    return handler(r);
  }

  std::mutex mutex_;
  std::map<int32_t, std::function<Reply(const Request&)>> replies_;
};

}  // namespace marlo::test
