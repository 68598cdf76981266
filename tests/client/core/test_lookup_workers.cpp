// The two look-up workers without a server: home locations from the local
// table and from Ferrow, and QQ nicknames from a web service on loopback.
#include <gtest/gtest.h>

#include "client/core/data/local_database.h"
#include "client/core/state/client_state.h"
#include "client/core/workers/get_card_info.h"
#include "client/core/workers/get_cus_info.h"
#include "event_loop.h"
#include "http_stub.h"
#include "temp_dir.h"

namespace marlo {
namespace {

using test::HttpStub;
using test::Spin;
using test::TempDir;
using test::WaitUntil;

// Collects every home-location record the worker delivers, so the test can poll the count with
// WaitUntil.
struct Seen {
  std::vector<HomeLocationRecord> records;
  // The lambda captures this, so a Seen must outlive the worker's last delivery to it.
  TGetCardInfo::ResultHandler handler(QObject* window) {
    return {window, [this](HomeLocationRecord r) { records.push_back(r); }};
  }
};

// Each test gets a fresh local database holding one phone range and a worker built on it; TearDown
// asks the worker to end and waits until the QPointer shows it freed.
class CardInfo : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(db.open(dir.file("clidata.db")));
    // Begin and end are equal, so the range covers exactly the prefix 1390519.
    ASSERT_TRUE(db.addPhoneRange({1390519, 1390519, "江苏", "常州", "全球通", "0519"}));
    worker = new TGetCardInfo(&db, 5);
  }
  void TearDown() override {
    worker->terminateWorker();
    EXPECT_TRUE(WaitUntil([&] { return worker.isNull(); }));
  }
  TempDir dir;
  LocalDatabase db;
  QPointer<TGetCardInfo> worker;
  QObject window;
  Seen seen;
};

TEST_F(CardInfo, LocalTableFirstThenFerrow) {
  worker->LookupNumber("13905191234", seen.handler(&window));
  ASSERT_TRUE(WaitUntil([&] { return seen.records.size() == 1; }));
  const HomeLocationRecord& local = seen.records[0];
  // A local hit reports the matched 7-digit prefix, not the full number, and joins province and
  // city with a comma.
  EXPECT_EQ(GetRaw(local.number), "1390519");
  EXPECT_EQ(GetText(local.location), "江苏,常州");
  EXPECT_EQ(GetText(local.cardType), "全球通");
  EXPECT_EQ(GetText(local.areaCode), "0519");
  // From the local table both area code fields carry the range's code.
  EXPECT_EQ(GetText(local.areaCode2), "0519");

  // No handler is passed, yet the result still reaches seen, so the worker keeps the last handler
  // it was given.
  worker->LookupNumber("18912345678");  // the handler stays
  ASSERT_TRUE(WaitUntil([&] { return seen.records.size() == 2; }));
  const HomeLocationRecord& outside = seen.records[1];
  EXPECT_EQ(GetRaw(outside.number), "18912345678");
  // For a number outside the local table, the full number comes back, the place names carry their
  // suffixes, the carrier is the card type, and the second area code is empty.
  EXPECT_EQ(GetText(outside.location), "江苏省,常州市");
  EXPECT_EQ(GetText(outside.cardType), "中国电信");
  EXPECT_EQ(GetText(outside.areaCode), "0519");
  EXPECT_EQ(GetText(outside.areaCode2), "");
  EXPECT_FALSE(worker->busy());
}

// After nine characters agree with the last request, more digits do not look
// the number up again; a change within them does.
TEST_F(CardInfo, NineCharacterRule) {
  struct Step {
    const char* typed;
    bool looksUp;
  } steps[] = {
      {"1390519", true},
      {"13905191", true},    // only seven in common
      {"139051912", true},   // eight in common
      {"1390519123", false}, // nine in common
      {"13905191234", false},
      {"139051912345", false},  // a twelfth digit
      {"13906191234", true},    // the fifth digit changed
      {"139061912", false},     // deleting back to nine
  };
  // Counts the lookups that must have delivered a record so far.
  size_t expected = 0;
  // Each request is compared with the previous request, not with a result: 1390519123 shares nine
  // characters with 139051912 and is skipped, 13906191234 differs at the fifth and is looked up,
  // and 139061912 then shares nine with it and is skipped.
  for (const Step& s : steps) {
    worker->LookupNumber(s.typed, seen.handler(&window));
    if (s.looksUp) {
      ++expected;
      ASSERT_TRUE(WaitUntil([&] { return seen.records.size() == expected; })) << s.typed;
    } else {
      // A skipped lookup gives nothing to wait for, so a fixed 40 ms spin must pass with no new
      // record.
      Spin(40);
      EXPECT_EQ(seen.records.size(), expected) << s.typed;
    }
  }
}

TEST_F(CardInfo, ClosedDatabaseAndGoneWindow) {
  db.close();
  // With the database closed, Look still returns a location, but not the local table's city; a
  // null database with a non-number gives an empty one.
  EXPECT_EQ(GetText(TGetCardInfo::Look(&db, "13905191234").location), "江苏省,南京市");
  EXPECT_EQ(GetText(TGetCardInfo::Look(nullptr, "abc").location), "");

  auto* gone = new QObject;
  worker->LookupNumber("13905191234", seen.handler(gone));
  delete gone;  // the window closed before the result came
  // The handler was bound to gone, so once that object is deleted the result is dropped; after the
  // worker goes idle and events spin, nothing has arrived.
  ASSERT_TRUE(WaitUntil([&] { return !worker->busy(); }));
  Spin(30);
  EXPECT_TRUE(seen.records.empty());
}

// The last answer of a customer lookup, plus how many deliveries came, so a test can tell one from
// several.
struct Customer {
  QString key, name, text;
  int kind = -1;
  int32_t value = 0;
  int calls = 0;
};

TGetCusInfo::ResultHandler Into(Customer& c, QObject* window) {
  return {window, [&c](QString key, QString name, int kind, int32_t value, QString text) {
            // calls is taken from the previous value, so each further delivery counts one higher.
            c = {key, name, text, kind, value, c.calls + 1};
          }};
}

TEST(CusInfo, NicknameMarker) {
  struct Case {
    const char* body;
    const char* nickname;
  } cases[] = {
      {R"(_Callback({"uin":12345,"nickname":"小明","age":3});)", "小明"},
      {R"({"nickname":"a","nickname":"b"})", "a"},
      {R"({"nick":"x"})", ""},
      {R"({"nickname":"open to the end)", "open to the end"},
      {"", ""},
  };
  // The name is the text after the first "nickname":" marker up to the closing quote, or to the
  // end when none follows; no marker or an empty body gives "".
  for (const Case& c : cases) EXPECT_EQ(NicknameFromCard(c.body), c.nickname) << c.body;
}

TEST(CusInfo, QqNicknameFromTheWeb) {
  HttpStub web(HttpStub::Ok(R"(portraitCallBack({"12345":["x"],"nickname":"张三丰","x":1}))"));
  HttpStub noMarker(HttpStub::Ok(R"({"result":-1})"));
  // A 500 reply whose body holds the marker still gives no nickname, so the status is checked
  // before the body.
  HttpStub broken("HTTP/1.1 500 Internal Server Error\r\nContent-Length: 16\r\n\r\n\"nickname\":\"bad\"");
  std::string downUrl;
  {
    // The stub is destroyed when the block ends, leaving a URL with nothing listening.
    HttpStub closed("");
    downUrl = closed.url();
  }
  struct Case {
    std::string url;
    const char* nickname;
  } cases[] = {{web.url(), "张三丰"}, {noMarker.url(), ""}, {broken.url(), ""}, {downUrl, ""}};
  ClientState state;
  QObject window;
  for (const Case& c : cases) {
    QPointer<TGetCusInfo> worker = new TGetCusInfo(state, {5, c.url, 5});
    Customer got;
    worker->LookupCustomer("12345", kCusInfoQqNickname, "", 0, Into(got, &window));
    // Every failure still gives exactly one answer carrying the key, kind 2 and an empty name.
    ASSERT_TRUE(WaitUntil([&] { return got.calls == 1; })) << c.url;
    EXPECT_EQ(got.key, "12345");
    EXPECT_EQ(got.name.toStdString(), c.nickname) << c.url;
    EXPECT_EQ(got.kind, 2);
    worker->terminateWorker();
    ASSERT_TRUE(WaitUntil([&] { return worker.isNull(); }));
  }
  const auto heads = web.heads();
  // Only the working stub's requests are checked: one GET with the uin in the query and
  // browser-style headers.
  ASSERT_EQ(heads.size(), 1u);
  EXPECT_EQ(heads[0].rfind("GET /cgi-bin/user/cgi_personal_card?uin=12345 HTTP/1.1\r\n", 0), 0u) << heads[0];
  EXPECT_NE(heads[0].find("Accept-Language: zh-cn\r\n"), std::string::npos);
  EXPECT_NE(heads[0].find("User-Agent: Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1; SV1;"), std::string::npos);
  EXPECT_NE(heads[0].find("application/msword, */*\r\n"), std::string::npos);
}

// A newer request replaces one still waiting: only the last is served.
TEST(CusInfo, NewRequestReplacesTheWaitingOne) {
  HttpStub web(HttpStub::Ok(R"({"nickname":"last"})"));
  ClientState state;
  QObject window;
  QPointer<TGetCusInfo> worker = new TGetCusInfo(state, {300, web.url(), 5});
  Customer got;
  worker->LookupCustomer("1", kCusInfoQqNickname, "", 0, Into(got, &window));
  // Sent right after the first, while it is still waiting, so only this one is answered.
  worker->LookupCustomer("2", kCusInfoQqNickname, "", 0, Into(got, &window));
  ASSERT_TRUE(WaitUntil([&] { return got.calls == 1; }));
  // Long enough that an answer for the replaced request would have arrived.
  Spin(400);
  EXPECT_EQ(got.calls, 1);
  EXPECT_EQ(got.key, "2");
  worker->terminateWorker();
  EXPECT_TRUE(WaitUntil([&] { return worker.isNull(); }));
}

}  // namespace
}  // namespace marlo
