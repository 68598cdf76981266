// The update port, byte for byte: a file with its time stamp, a missing file
// with its error text, and names that try to leave the folder.
#include <sys/stat.h>
#include <sys/time.h>

#include <cstring>
#include <fstream>

#include "common/datetime.h"
#include "raw_client.h"
#include "test_queries_fixture.h"

namespace marlo::test {
namespace {

class UpdateFiles : public ServerTest {
 protected:
  // The status and the rest of the reply to a request for the name (GBK).
  std::pair<int32_t, std::string> fetch(const std::string& name) {
    RawClient raw(server_->updatePort());
    EXPECT_TRUE(raw.connected());
    UpdateFileRequest request{};
    request.one = 1;
    SetRaw(request.fileName, name);
    // The whole request is the record: its first field is the command code.
    EXPECT_TRUE(raw.sendRequest(RandomClientId(), request.one,
                                std::string(request.fileName, sizeof request.fileName)));
    const auto reply = raw.readReply();
    if (!reply || reply->size() < 4) {
      ADD_FAILURE() << "no reply for " << name;
      return {-1, {}};
    }
    int32_t status = 0;
    std::memcpy(&status, reply->data(), 4);
    return {status, reply->substr(4)};
  }
};

TEST_F(UpdateFiles, FilesOfTheFolderOnly) {
  start({"--insecure-plaintext"});
  const std::string folder = server_->folder() + "/updates";
  ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
  ASSERT_EQ(mkdir((folder + "/sub").c_str(), 0755), 0);
  const std::string content = "[Update]\r\nUpdateTime=2024-05-01 12:00:00\r\n";
  std::ofstream(folder + "/UpdateTime.ini", std::ios::binary) << content;
  std::tm tm{};
  tm.tm_year = 2024 - 1900;
  tm.tm_mon = 4;
  tm.tm_mday = 1;
  tm.tm_hour = 12;
  tm.tm_isdst = -1;
  const timeval times[2] = {{std::mktime(&tm), 0}, {std::mktime(&tm), 0}};
  ASSERT_EQ(utimes((folder + "/UpdateTime.ini").c_str(), times), 0);

  // Served before any login, to any client id.
  const auto [status, rest] = fetch("UpdateTime.ini");
  ASSERT_EQ(status, 0);
  ASSERT_EQ(rest.size(), 8 + content.size());
  double stamp = 0;
  std::memcpy(&stamp, rest.data(), 8);
  EXPECT_EQ(DateTime(stamp).toString(), "2024-05-01 12:00:00");
  EXPECT_EQ(rest.substr(8), content);

  const auto [missing, text] = fetch("Nope.ini");
  EXPECT_EQ(missing, 1);
  EXPECT_EQ(FromGbk(text), "文件不存在：Nope.ini");
  EXPECT_EQ(fetch("sub").first, 1);

  for (const char* name : {"../network.db", "..", "sub/../UpdateTime.ini", "/etc/passwd",
                           "..\\network.db", ""}) {
    SCOPED_TRACE(name);
    const auto [refused, why] = fetch(name);
    EXPECT_EQ(refused, 2);
    EXPECT_EQ(FromGbk(why).rfind("文件名不合法", 0), 0u);
  }
}

}  // namespace
}  // namespace marlo::test
