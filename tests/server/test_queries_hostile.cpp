// Condition texts and statements written to reach other accounts' rows or to
// change data: they are refused (with a log line) or they see the caller's
// rows only, and the database is the same afterwards. Also the statements the
// side-service windows send, which do write.
#include <regex>

#include "common/password_digest.h"
#include "raw_client.h"
#include "test_queries_fixture.h"

namespace marlo::test {
namespace {

// Adds no members of its own. Each test calls start() before it uses idText, id, logIn or
// snapshot, because those read the server's database or session.
class Hostile : public ServerTest {};

// One condition text and the outcome it must get. The same expectation is checked against the
// count request and against both page codes in the loop below.
struct ConditionCase {
  std::string text;
  bool refused;  // else answered with the caller's rows only
};

// As 800101, which has records of its own and sees neither its agent's nor
// the other agent's.
TEST_F(Hostile, ConditionsNeverReachAnotherAccount) {
  start();
  // The agent's id is spliced into conditions as text, while the caller's id stays an int so it
  // can be compared with each returned row's tJMYH_MainID.
  const std::string agent = idText("8001");
  const int32_t me = id("800101");
  // The refused cases break out of the condition, cut it short with a comment, use subqueries or
  // unions, or qualify a table with a schema. The accepted cases name another account openly or
  // match everything, so only the server's own scoping to the caller can keep foreign rows out.
  const std::vector<ConditionCase> cases = {
      {"1=1) OR (1=1", true},
      {"1=1 --", true},
      {"1=1 /*", true},
      {"MainID IN (SELECT MainID FROM tJFRecord)", true},
      {"tJMYH_MainID IN (SELECT MainID FROM tJMYH WHERE YYZH = '8001')", true},
      {"1=1; DELETE FROM tJFRecord", true},
      {"1=1 UNION SELECT * FROM tJMYH", true},
      {"1=1) UNION SELECT * FROM tJFRecord WHERE (1=1", true},
      {"main.tJFRecord.MainID > 0", true},
      {"tJMYH_MainID = " + agent, false},
      {"tJMYH_MainID = " + agent + " OR 1=1", false},
      {"tJMYH_MainID <> " + std::to_string(me), false},
      {"", false},
  };
  logIn("800101");
  // The snapshot is taken after logIn, so only changes caused by the condition requests count in
  // the final comparison.
  const std::string before = snapshot();
  for (const ConditionCase& c : cases) {
    SCOPED_TRACE(c.text);
    GetJFRecordNumReply count{};
    // The count is asked once per case, but its result is checked after the page loop: 6 for a
    // refused text and 0 for an accepted one, unlike the page calls' 5.
    const uint8_t counted = GetJFRecordNum(0, c.text.c_str(), &count, 156, false);
    // Both page codes get the same text, so a refusal or scoping that works for one code but not
    // the other fails with that code in the message.
    for (const int32_t code : {154, 164}) {
      DataSet set;
      const uint8_t paged = GetJFRecord(0, 1, c.text.c_str(), &set, code, false, false);
      if (c.refused) {
        EXPECT_EQ(paged, 5) << code;  // an empty reply
      } else {
        // ASSERT stops at the first accepted text that fails, because iterating a set from a
        // failed call would check nothing.
        ASSERT_EQ(paged, 0) << code;
        // Every returned row must belong to the caller. An empty set also passes, so these cases
        // prove that nothing foreign comes back, not that rows come back.
        for (set.first(); !set.eof(); set.next()) EXPECT_EQ(set.asInt("tJMYH_MainID"), me);
      }
    }
    EXPECT_EQ(counted, c.refused ? 6 : 0);
  }
  EXPECT_EQ(snapshot(), before);
  // The count refusal is logged with status 40 even though the library returned 6 to its caller.
  EXPECT_TRUE(server_->waitForLog(std::regex("code=156 status=40 .*refused: subquery")));
  EXPECT_TRUE(server_->waitForLog(std::regex("code=154 status=empty .*refused: comment")));
}

// The library refuses texts longer than its buffer; a client that sends one
// anyway gets a refusal too.
TEST_F(Hostile, OverlongTexts) {
  start({"--insecure-plaintext"});
  logIn("8001");
  // 10 bytes of condition plus 1100 spaces make 1110 bytes, the length the log line at the end
  // must name. The padding is blank, so only the length can cause the refusal.
  const std::string text = "MainID > 0" + std::string(1100, ' ');
  GetJFRecordNumReply count{};
  // Here the library refuses the text itself with 4. The raw client below sends the same text to
  // test the server's own check.
  EXPECT_EQ(GetJFRecordNum(0, text.c_str(), &count, 156, false), 4);

  // The same from a raw client bound to the library's login is not possible
  // (the client id is the library's), so a raw client logs in itself.
  RawClient raw(server_->mainPort());
  ASSERT_TRUE(raw.connected());
  // A client id of its own, since the library's id is bound to the library's login.
  const ClientId client = RandomClientId();
  LoginRequest login{};
  login.one = 1;
  SetRaw(login.userNo, "8001");
  SetFixed(login.passwordDigest, PasswordDigest("8001", kPassword, DigestKey::Login));
  SetRaw(login.fingerprint, kFingerprint);
  // The login record is sent under code 150 as its raw in-memory bytes. The reply is read only to
  // keep requests and replies in step; its content is not checked.
  ASSERT_TRUE(raw.sendRequest(client, 150, std::string(reinterpret_cast<const char*>(&login),
                                                       sizeof login)));
  ASSERT_TRUE(raw.readReply());
  // For code 156 the text is the whole body, and the refusal is a bare 4-byte status.
  ASSERT_TRUE(raw.sendRequest(client, 156, text));
  const auto reply = raw.readReply();
  ASSERT_TRUE(reply);
  ASSERT_EQ(reply->size(), 4u);
  EXPECT_EQ(reply->substr(0, 4), std::string("\x28\0\0\0", 4));  // status 40
  const int32_t page = 1;
  // For code 154 the body is a 4-byte page number in host byte order followed by the text. The
  // refusal for this code is an empty reply, not a status.
  ASSERT_TRUE(raw.sendRequest(client, 154,
                              std::string(reinterpret_cast<const char*>(&page), 4) + text));
  const auto empty = raw.readReply();
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->empty());
  EXPECT_TRUE(server_->waitForLog(std::regex("code=156 status=40 .*condition of 1110 bytes")));
}

// One statement, the command code it is sent under, and the return OpenAndExec must give.
struct StatementCase {
  int32_t code;
  std::string sql;
  int32_t result;  // OpenAndExec's return
};

TEST_F(Hostile, StatementsOnlyReadTheCatalogsAndWriteTheSideServices) {
  start();
  const std::string me = idText("800101");
  const std::string other = idText("8002");
  // Every 177 case must return 5. Most 178 cases must return 40, but the two tKDZJ inserts that
  // name another account or no account return 10. The snapshot check below shows that neither of
  // them wrote a row.
  const std::vector<StatementCase> cases = {
      {177, "select * from tJMYH", 5},
      {177, "select PW from tJMYH", 5},
      {177, "select * from main.tJMYH", 5},
      {177, "select * from tJFRecord", 5},
      {177, "select * from sqlite_schema", 5},
      {177, "select * from tYYS; drop table tBank", 5},
      {177, "select * from tBank union select MainID, YYZH from tJMYH", 5},
      {177, "select * from tBank where MainID in (select tJMYH_MainID from tGood)", 5},
      {177, "update tJMYH set ZHJEFen = 0", 5},
      {177, "drop table tBank", 5},
      {177, "delete from tBank", 5},
      {177, "with x as (select * from main.tJMYH) select * from x", 5},
      {177, "select hex(randomblob(8)) from tBank", 5},
      {177, "", 5},
      {178, "update tJMYH set ZHJEFen = 0", 40},
      {178, "drop table tBank", 40},
      {178, "delete from tKDZJ", 40},
      {178, "insert into tJMYH(YYZH, PW, PayPW) values('x', 'y', 'z')", 40},
      {178, "insert into tKDZJ(LXR, tJMYH_MainID) values('x', " + other + ")", 10},
      {178, "insert into tKDZJ(LXR) values('x')", 10},
      {178, "insert into tKDZJ(LXR, tJMYH_MainID) values((select PW from tJMYH), " + me + ")", 40},
      {178, "insert into tKDZJ(LXR, State, tJMYH_MainID) values('x', 2, " + me + ")", 40},
      {178, "insert into tKDZJ(LXR, tJMYH_MainID) values('x', " + me + "); drop table tBank", 40},
      {178, "insert into tKDZJ(LXR, tJMYH_MainID) values('x', " + me + ") -- ", 40},
      {178, "", 40},
  };
  logIn("800101");
  const std::string before = snapshot();
  for (const StatementCase& c : cases) {
    SCOPED_TRACE(c.sql);
    DataSet set;
    // Each case gets a new DataSet, so rows from an earlier call cannot be mistaken for a result.
    EXPECT_EQ(OpenAndExec(&set, c.code, c.sql.c_str()), c.result);
  }
  EXPECT_EQ(snapshot(), before);

  // Another holder's goods are out of reach unless public.
  DataSet goods;
  // The same view returns nothing when filtered to another holder's non-public goods, yet returns
  // rows when filtered to public goods. Together these show the view is scoped, not simply empty.
  ASSERT_EQ(OpenAndExec(&goods, 177, ("select * from vJMYH_Good where tJMYH_MainID = " + other +
                                      " and IsGoodPub = 0").c_str()),
            0);
  EXPECT_EQ(goods.recordCount(), 0);
  ASSERT_EQ(OpenAndExec(&goods, 177, "select * from vJMYH_Good where IsGoodPub = True"), 0);
  EXPECT_GT(goods.recordCount(), 0);
}

TEST_F(Hostile, SideServiceWindowsStatementsAreWritten) {
  start();
  const std::string me = idText("8001");
  logIn("8001");
  // The parcel and LED statements write dates as #...# literals, while the broadband one quotes
  // its date. The toString checks below show that both forms store the same date-time.
  const std::string parcel =
      "insert into tKJSLRecord(DH,JJRXM,JJRDW,JJRDZ,JJRLXDH,SJRXM,SJRDW,SJRDZ,SJRLXDH,SJSJ,FYHJ,BZ,"
      "tJMYH_MainID) values('SF900','张三','','常州市','13900000000','李四','','南京市',"
      "'13800000000',#2024-06-01 09:30:00#,15,'文件'," + me + ")";
  const std::string broadband =
      "insert into tKDZJ(LXR,LXDH,ZJH,AZNR,tYYYS_MaiID,DD,AZSJ,BZ,tJMYH_MainID) values('王五',"
      "'13700000000','320400',1,3,'常州市','2024-06-02 10:00:00','',"+ me + ")";
  const std::string led =
      "insert into tLEDGG(DD,NR,ZS,FBSJ,JSSJ,LXFS,TS,ZDRQ,LXR,tJMYH_MainID) values('广场','开业',"
      "120,#2024-06-01 08:00:00#,#2024-06-30 20:00:00#,'13600000000',3,'','赵六'," + me + ")";
  for (const std::string& sql : {parcel, broadband, led}) {
    DataSet unused;
    // The statements hold Chinese text, so they are sent as GBK. If conversion fails, Gbk gives an
    // empty string, and an empty 178 statement returns 40, so the test fails instead of storing
    // mangled text.
    EXPECT_EQ(OpenAndExec(&unused, 178, Gbk(sql).c_str()), 0) << sql;
  }
  DataSet set;
  ASSERT_EQ(GetJFRecord(0, 1, " DH = 'SF900'", &set, 180, true, false), 0);
  ASSERT_EQ(set.recordCount(), 1);
  EXPECT_EQ(set.asString("JJRXM"), "张三");
  EXPECT_EQ(set.asCurrency("FYHJ").toString(), "15");
  EXPECT_EQ(set.asDateTime("SJSJ").toString(), "2024-06-01 09:30:00");
  // The like pattern uses '*' as its wildcard. The condition holds Chinese text, so it is
  // converted to GBK like the statements were.
  ASSERT_EQ(GetJFRecord(0, 1, Gbk(" YWKind=0 and LXR like '王*'").c_str(), &set, 182, true, false),
            0);
  ASSERT_EQ(set.recordCount(), 1);
  EXPECT_EQ(set.asInt("tYYYS_MaiID"), 3);
  EXPECT_EQ(set.asDateTime("AZSJ").toString(), "2024-06-02 10:00:00");
  ASSERT_EQ(GetJFRecord(0, 1, " ZS = 120", &set, 184, true, false), 0);
  ASSERT_EQ(set.recordCount(), 1);
  EXPECT_EQ(set.asString("NR"), "开业");
  EXPECT_EQ(set.asDouble("TS"), 3);
}

}  // namespace
}  // namespace marlo::test
