// Every export against the scripted server: the command code and body it
// sends (with the fields the library fills) and how it decodes the reply.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "common/dataset.h"
#include "recordset_docs.h"
#include "tessin_fixture.h"

namespace marlo::test {
namespace {

using ExportTable = TessinSession;

// With the fixture's empty sysfs tree, this is the fingerprint the library places in requests, for
// most of them at offset 64.
constexpr std::string_view kFp = kSaltOnlyFingerprint;

// One export call together with its expected body, the reply to serve, the expected return value
// and an optional check of what was decoded; check defaults to doing nothing.
struct Case {
  const char* name;
  int32_t command;
  std::function<int32_t()> call;
  std::string body;   // expected request body after the command code
  Reply reply;        // what the server answers
  int32_t result;
  std::function<void()> check = [] {};
};

// Logging in first makes kAccount the session account, which the library writes into many bodies.
// The cases run in order and share the reply objects below, so some of them depend on the state an
// earlier case left behind.
TEST_F(ExportTable, EachExportSendsItsRequestAndDecodesItsReply) {
  logIn();

  DataSet query;
  LoginReply loginReply{};
  GetJFRecordNumReply count{};
  AddMoneyReply sale{};
  GetJFInfoReply info{};
  GetGGInfoReply bulletin{};
  GetGGInfoFromDBRequest bulletinOut{};
  GetJFConfigInfoRequest config{};
  GetMesInfoReply mes{};
  GetCusInfoRequest cus{};
  GetCusInfoByNGBOSSRequest boss{};
  GetCusInfoByNGBOSSReply bossReply{};
  GetManRegInfoReply reg{};
  // Starts as "old" so that the CheckYZM case shows the buffer being overwritten with the trimmed
  // message.
  char yzm[201] = "old";

  // 425 bytes: status 0 at 0, value at 4, balance at 9, text1 at 18, record id at 220 and message
  // at 224, matching the fields saleDecoded checks. Offset 9 is not 4-byte aligned.
  const std::string saleReply =
      Bytes(425).i32(0, 0).i32(4, 5000).i32(9, 120000).text(18, "PIN").i32(220, 77).text(224, "ok");
  // Packed fields are compared as copies (unary +): a reference to one may be misaligned.
  const auto saleDecoded = [&] {
    EXPECT_EQ(+sale.status, 0);
    EXPECT_EQ(+sale.value, 5000);
    EXPECT_EQ(+sale.balance, 120000);
    EXPECT_EQ(GetRaw(sale.text1), "PIN");
    EXPECT_EQ(+sale.recordId, 77);
    EXPECT_EQ(GetRaw(sale.message), "ok");
  };
  // CarrierList decodes into two records; the check looks at the first one only.
  const auto carriersLoaded = [&] {
    ASSERT_EQ(query.recordCount(), 2);
    query.first();
    EXPECT_EQ(query.asInt("MainID"), 1);
    EXPECT_EQ(query.asString("YYSName"), "移动");
  };

  const std::vector<Case> cases = {
      {"CheckNet", 301, [] { return CheckNet(); }, "", Frame(I32(0)), 0},
      {"CheckNet status", 301, [] { return CheckNet(); }, "", Frame(I32(2)), 6},
      {"Login refused still decodes", 150,
       [&] {
         // The expected body is 90 bytes: 1 at byte 0, the user number at 1, the digest at 21 and
         // the fingerprint at 57. The reply's status is 0 but its record's result is 1, so Login
         // returns 0 while still decoding that refusal.
         LoginRequest r{};
         SetRaw(r.userNo, "1001");
         SetFixed(r.passwordDigest, "ABCDEFGHIJKLMNOP");
         return Login(r, &loginReply);
       },
       Bytes(90).u8(0, 1).text(1, "1001").text(21, "ABCDEFGHIJKLMNOP").text(57, kFp),
       Frame(I32(0) + Bytes(1042).i32(0, 1).i32(4, 99).text(33, "http://home").str()), 0,
       [&] {
         EXPECT_EQ(+loginReply.result, 1);
         EXPECT_EQ(GetRaw(loginReply.homeUrl), "http://home");
       }},
      {"CheckYZM", 187, [&] { return CheckYZM(kAccount, " 8642\t", yzm); },
       Bytes(424).i32(4, kAccount).text(64, kFp).text(128, "8642"),
       Frame(Bytes(425).i32(0, 3).text(224, "  wrong code  ")), 3,
       [&] { EXPECT_STREQ(yzm, "wrong code"); }},
      {"GetYYS", 151, [&] { return GetYYS(9, &query); }, I32(9), Frame(CarrierList()), 0, carriersLoaded},
      {"GetAccountRestMoney", 152, [&] { return GetAccountRestMoney(1, &query, 152, false); },
       I32(kAccount), Frame(CarrierList()), 0, carriersLoaded},
      {"GetCZRecord filter and account", 153,
       [&] { return GetCZRecord(1, 2, "JFJE>1", &query, true, false); },
       I32(2) + "JFJE>1 and tJMYH_MainID = 4711", Frame(CarrierList()), 0, carriersLoaded},
      {"GetJFRecord account alone", 154, [&] { return GetJFRecord(1, 1, "", &query, 154, true, false); },
       I32(1) + " tJMYH_MainID = 4711", Frame(CarrierList()), 0},
      {"GetJFRecord filter unchanged", 164,
       [&] { return GetJFRecord(1, 3, "Type=1", &query, 164, false, false); }, I32(3) + "Type=1",
       Frame(CarrierList()), 0},
      {"GetJFRecord empty filter", 176, [&] { return GetJFRecord(1, 3, "", &query, 176, false, false); },
       I32(3), Frame(CarrierList()), 0},
      {"GetJFRecordNum", 156, [&] { return GetJFRecordNum(1, "Type=1", &count, 156, false); }, "Type=1",
       Frame(I32(0) + Bytes(125).i32(0, 12).i32(4, 34000).i32(12, 2).text(24, "12 records").str()), 0,
       [&] {
         // The reply is a 4-byte status of 0 followed by a 125-byte record, which is decoded into
         // count.
         EXPECT_EQ(+count.count, 12);
         EXPECT_EQ(+count.amount, 34000);
         EXPECT_EQ(+count.pages, 2);
         EXPECT_EQ(GetRaw(count.summary), "12 records");
       }},
      {"GetCZRecordNum status 3 keeps the buffer", 157,
       [&] {
         // count is filled with 0xAB so that the check can show a status of 3 leaving all 125
         // bytes untouched while the call returns 6.
         std::memset(&count, 0xAB, sizeof count);
         return GetCZRecordNum(1, "", &count, true);
       },
       " tJMYH_MainID = 4711", Frame(I32(3) + Bytes(125).i32(0, 1).str()), 6,
       [&] { EXPECT_EQ(BytesOf(count), std::string(125, '\xAB')); }},
      {"GetJFXM", 162, [&] { return GetJFXM(&query); }, "", Frame(CarrierList()), 0, carriersLoaded},
      {"GetCardType", 171, [&] { return GetCardType(&query); }, "", Frame(CarrierList()), 0},
      {"GetCity", 174, [&] { return GetCity(&query); }, "", Frame(CarrierList()), 0},
      {"GetYYSTC", 175, [&] { return GetYYSTC(&query); }, "", Frame(CarrierList()), 0},
      {"GetFXSRecord", 185, [&] { return GetFXSRecord(&query); }, I32(kAccount), Frame(CarrierList()), 0},
      {"OpenAndExec open", 177, [&] { return OpenAndExec(&query, 177, "select * from tKJ"); },
       I32(kAccount) + "select * from tKJ", Frame(CarrierList()), 0, carriersLoaded},
      {"OpenAndExec execute returns the status", 178, [&] { return OpenAndExec(&query, 178, "insert"); },
       I32(kAccount) + "insert", Frame(I32(21)), 21},
      {"OpenAndExec empty SQL, empty reply", 178, [&] { return OpenAndExec(&query, 178, ""); },
       I32(kAccount), Frame(""), 5},
      {"AddMoney fills the account", 0,
       [&] {
         // The account is left at 0, so the library writes kAccount at offset 4. The target goes
         // at 8, the amount at 59, the fingerprint at 64 and the sequence number at 420. sale is
         // prefilled so that the check proves the reply replaced it.
         AddMoneyRequest r{};
         SetRaw(r.target, "13800138000");
         r.amount = 5000;
         r.saleSeq = 8;
         std::memset(&sale, 0xAB, sizeof sale);
         return AddMoney(r, &sale, 0, false);
       },
       Bytes(424).i32(4, kAccount).text(8, "13800138000").i32(59, 5000).text(64, kFp).i32(420, 8),
       Frame(saleReply), 0, saleDecoded},
      {"AddMoney keeps a caller's account, short reply", 12,
       [&] {
         // An account of 99 set by the caller is kept, and command 12 is used as passed. The
         // 6-byte reply is copied into sale and the rest is zeroed: 6 + 419 = 425 bytes.
         AddMoneyRequest r{};
         r.accountId = 99;
         std::memset(&sale, 0xAB, sizeof sale);
         return AddMoney(r, &sale, 12, false);
       },
       Bytes(424).i32(4, 99).text(64, kFp), Frame(I32(0) + "ab"), 0,
       [&] { EXPECT_EQ(BytesOf(sale), I32(0) + "ab" + std::string(419, '\0')); }},
      {"FindSale sends the account, fingerprint, SaleSeq and attempt alone", 320,
       [&] {
         // Sequence number 8 goes at 420 and attempt 2 is a single byte at 63; nothing else from
         // the request is sent.
         std::memset(&sale, 0xAB, sizeof sale);
         return FindSale(8, 2, &sale);
       },
       Bytes(424).i32(4, kAccount).u8(63, 2).text(64, kFp).i32(420, 8), Frame(saleReply), 0,
       saleDecoded},
      {"AddMQF", 11,
       [&] {
         // Unlike AddMoney, no account is written at offset 4; the kind goes at 315.
         AddMQFRequest r{};
         SetRaw(r.target, "10001");
         r.kind = 3;
         return AddMQF(r, &sale, 11);
       },
       Bytes(424).text(8, "10001").text(64, kFp).i32(315, 3), Frame(saleReply), 0, saleDecoded},
      {"AddPhoneMoneyCard", 9,
       [&] {
         AddPhoneMoneyCardRequest r{};
         r.itemId = 6;
         r.kind = 2;
         return AddPhoneMoneyCard(r, &sale);
       },
       Bytes(424).i32(0, 6).text(64, kFp).i32(315, 2), Frame(saleReply), 0, saleDecoded},
      {"AddPhoneNum", 7,
       [&] {
         // The 717-byte body keeps the base request's offsets, with the number id, SIM number and
         // plan placed after byte 424.
         AddPhoneNumRequest r{};
         r.base.kind = 5;
         r.numberId = 31;
         SetRaw(r.simNumber, "8986");
         r.planId = 4;
         return AddPhoneNum(r, &sale);
       },
       Bytes(717).text(64, kFp).i32(315, 5).i32(424, 31).text(652, "8986").i32(713, 4), Frame(saleReply),
       0, saleDecoded},
      {"FXMoney", 1,
       [&] {
         // The 527-byte body carries no fingerprint, and the caller's account of 555 is kept.
         FXMoneyRequest r{};
         r.carrierId = 2;
         r.accountId = 555;
         r.amount = -500;
         r.recordId = 9;
         return FXMoney(r, &sale, 1);
       },
       Bytes(527).i32(0, 2).i32(4, 555).i32(59, -500).i32(424, 9), Frame(saleReply), 0, saleDecoded},
      {"AddLeaveMes", 8,
       [&] {
         AddLeaveMesRequest r{};
         r.type = 1;
         SetRaw(r.title, "T");
         return AddLeaveMes(r, &sale);
       },
       Bytes(392).i32(4, 1).text(8, "T"), Frame(saleReply), 0, saleDecoded},
      {"AddFXS overwrites offset 0", 15,
       [&] {
         // The caller's id of 555 at offset 0 is replaced by kAccount.
         AddFXSRequest r{};
         r.id = 555;
         SetRaw(r.yyzh, "sub1");
         return AddFXS(r, &sale);
       },
       Bytes(666).i32(0, kAccount).text(4, "sub1"), Frame(saleReply), 0, saleDecoded},
      {"FXSAddMoney overwrites the account", 16,
       [&] {
         // The caller's account of 555 is replaced by kAccount; this body carries the fingerprint
         // at 16.
         FXSAddMoneyRequest r{};
         r.accountId = 555;
         r.subId = 8;
         r.amount = 1000;
         return FXSAddMoney(r, &sale);
       },
       Bytes(171).i32(0, kAccount).i32(4, 8).i32(8, 1000).text(16, kFp), Frame(saleReply), 0,
       saleDecoded},
      {"UpdateFXS sends offset 0 unchanged", 17,
       [&] {
         // Unlike AddFXS, offset 0 is sent as the caller set it.
         UpdateFXSRequest r{};
         r.id = 555;
         return UpdateFXS(r, &sale);
       },
       Bytes(666).i32(0, 555), Frame(saleReply), 0, saleDecoded},
      {"GetYYSID", 5,
       [&] {
         GetYYSIDRequest r{};
         SetRaw(r.target, "139");
         return GetYYSID(r, &sale);
       },
       Bytes(424).text(8, "139"), Frame(saleReply), 0, saleDecoded},
      {"MangSendInfo reads no reply", 305,
       [&] {
         // With Answer::Nothing the server sends no reply, and the call still returns 0.
         MangSendInfoRequest r{};
         r.itemId = 1;
         return MangSendInfo(r);
       },
       Bytes(424).i32(0, 1), Reply{Answer::Nothing, {}}, 0},
      {"AddMesInfo reads no reply", 309,
       [&] {
         AddMesInfoRequest r{};
         SetRaw(r.content, "hi");
         return AddMesInfo(r);
       },
       Bytes(392).text(129, "hi"), Reply{Answer::Nothing, {}}, 0},
      {"EditPw", 155,
       [&] {
         EditPwRequest r{};
         r.accountId = kAccount;
         SetRaw(r.newLoginDigest, "0123456789ABCDEF");
         return EditPw(r);
       },
       Bytes(162).i32(0, kAccount).text(4, "0123456789ABCDEF"), Frame(I32(0)), 0},
      {"EditPw refused", 155, [] { return EditPw(EditPwRequest{}); }, Bytes(162), Frame(I32(1)), 6},
      {"GetZHYE 300", 2, [] { return GetZHYE(); }, "", Frame(I32(300)), 44},
      {"GetZHYE negative", 2, [] { return GetZHYE(); }, "", Frame(I32(-1)), 10},
      {"GetJFInfo", 161, [&] { return GetJFInfo(kAccount, &info); }, I32(kAccount),
       Frame(Bytes(48).i32(4, 3).i32(8, 15000).i32(12, 88000)), 0,
       [&] {
         EXPECT_EQ(+info.count, 3);
         EXPECT_EQ(+info.amount, 15000);
         EXPECT_EQ(+info.balance, 88000);
       }},
      {"GetGGInfo", 302, [&] { return GetGGInfo(&bulletin); }, "", Frame(Bytes(300).text(0, "notice")), 0,
       [&] { EXPECT_EQ(GetRaw(bulletin.text), "notice"); }},
      {"GetGGInfoFromDB", 303,
       [&] {
         // The 300-byte buffer is sent as the request; the server's status of 9 still gives a
         // result of 0.
         SetRaw(bulletinOut.data, "x");
         return GetGGInfoFromDB(&bulletinOut);
       },
       Bytes(300).text(0, "x"), Frame(I32(9)), 0},
      {"GetJFConfigInfo", 304,
       [&] {
         // The 99 set here is replaced by kAccount in the request. The reply record is then copied
         // back over config, so accountId reads 0 from the reply and target reads "cfg".
         config = {};
         config.accountId = 99;
         return GetJFConfigInfo(&config);
       },
       Bytes(424).i32(4, kAccount), Frame(I32(0) + Bytes(424).text(8, "cfg").str()), 0,
       [&] {
         EXPECT_EQ(GetRaw(config.target), "cfg");
         EXPECT_EQ(+config.accountId, 0);
       }},
      {"GetJFConfigInfo status kept", 304, [&] { return GetJFConfigInfo(&config); },
       Bytes(424).i32(4, kAccount).text(8, "cfg"), Frame(I32(2) + Bytes(424).text(8, "no").str()), 2,
       [&] { EXPECT_EQ(GetRaw(config.target), "cfg"); }},
      {"GetMesInfo message", 310,
       [&] {
         // The time stamp set by the caller is sent as a double at 384. The reply's values replace
         // it, including an account of 0.
         mes = {};
         mes.timeStamp = 45000.5;
         return GetMesInfo(&mes);
       },
       Bytes(392).i32(0, kAccount).f64(384, 45000.5),
       Frame(Bytes(392).i32(0, 0).text(8, "title").f64(384, 45001.25)), 0,
       [&] {
         EXPECT_EQ(+mes.accountId, 0);
         EXPECT_EQ(GetRaw(mes.title), "title");
         EXPECT_EQ(+mes.timeStamp, 45001.25);
       }},
      {"GetMesInfo empty reply means none", 310,
       [&] {
         // An empty reply gives a result of 0 and sets accountId to -1.
         mes = {};
         return GetMesInfo(&mes);
       },
       Bytes(392).i32(0, kAccount), Frame(""), 0, [&] { EXPECT_EQ(+mes.accountId, -1); }},
      {"GetCusInfo", 188,
       [&] {
         // When waiting for the reply, the call returns the reply's status of 2 and copies the
         // reply's record in.
         cus = {};
         SetRaw(cus.target, "138");
         return GetCusInfo(&cus, 188, true, nullptr);
       },
       Bytes(424).i32(4, kAccount).text(8, "138"),
       Frame(I32(2) + Bytes(424).text(8, "138").text(128, "Zhang").i32(311, 1234).str()), 2,
       [&] {
         EXPECT_EQ(GetRaw(cus.detail1), "Zhang");
         EXPECT_EQ(+cus.customerBalance, 1234);
       }},
      {"GetCusInfo without waiting", 189,
       [&] {
         // Without waiting, the call returns -1 and the struct stays as it was sent, with only
         // kAccount written at 4. The served "stale" reply stays unread, which the next case
         // relies on.
         cus = {};
         return GetCusInfo(&cus, 189, false, nullptr);
       },
       Bytes(424).i32(4, kAccount), Frame(I32(0) + Bytes(424).text(8, "stale").str()), -1,
       [&] { EXPECT_EQ(BytesOf(cus), Bytes(424).i32(4, kAccount).str()); }},
      // The reply nobody waited for is read away, not taken for this one's.
      {"GetCusInfoByNGBOSS after a look-up without waiting", 306,
       [&] { return GetCusInfoByNGBOSS(&boss, &bossReply, nullptr); },
       Bytes(424).i32(4, kAccount).text(64, kFp), Frame(I32(5) + Bytes(632).text(0, "boss").str()), 5,
       [&] { EXPECT_EQ(std::string(reinterpret_cast<char*>(bossReply.data)), "boss"); }},
      {"GetManRegInfo", 313,
       [&] {
         // The 10-byte reply is copied over the 0xAB fill and the rest of the 867 bytes is zeroed.
         std::memset(&reg, 0xAB, sizeof reg);
         return GetManRegInfo(&reg);
       },
       "", Frame(Bytes(10).text(0, "reg")), 0,
       [&] { EXPECT_EQ(BytesOf(reg), Bytes(867).text(0, "reg").str()); }},
  };

  // Each case first serves its reply, then counts the requests, makes the call and checks that the
  // newest request has the case's command and exact body.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    serve(c.command, c.reply);
    const size_t before = server_->requests().size();
    EXPECT_EQ(c.call(), c.result);
    // A call whose reply is not read can return before the server has recorded its request, so the
    // loop waits for it.
    ASSERT_TRUE(server_->waitForRequests(before + 1));
    const Request sent = last(c.command);
    EXPECT_EQ(sent.body, c.body);
    c.check();
  }
}

// A reply too short to hold the status it must carry is no answer: a sale may
// or may not have been booked (7, the caller's reply untouched), a
// verification code is not confirmed (-1).
TEST_F(ExportTable, ReplyWithoutItsStatusIsNoAnswer) {
  // Logs in first so that each call runs with an account set.
  logIn();
  AddMoneyReply sale{};
  GetJFRecordNumReply count{};
  LoginReply loginReply{};
  GetJFConfigInfoRequest config{};
  GetCusInfoRequest cus{};
  GetCusInfoByNGBOSSRequest boss{};
  GetCusInfoByNGBOSSReply bossReply{};
  char yzm[201] = "";

  struct StatusCase {
    const char* name;
    int32_t command;
    std::function<int32_t()> call;
    int32_t result;
  };
  const StatusCase cases[] = {
      {"CheckNet", 301, [] { return CheckNet(); }, 7},
      {"Login", 150, [&] { return Login(LoginRequest{}, &loginReply); }, 7},
      {"CheckYZM", 187, [&] { return CheckYZM(kAccount, "8642", yzm); }, -1},
      {"GetJFRecordNum", 156, [&] { return GetJFRecordNum(1, "", &count, 156, false); }, 7},
      {"GetCZRecordNum", 157, [&] { return GetCZRecordNum(1, "", &count, false); }, 7},
      {"AddMoney", 0, [&] { return AddMoney(AddMoneyRequest{}, &sale, 0, false); }, 7},
      {"AddMoney on its own connection", 0, [&] { return AddMoney(AddMoneyRequest{}, &sale, 0, true); }, 7},
      {"AddMQF", 6, [&] { return AddMQF(AddMQFRequest{}, &sale, 6); }, 7},
      {"AddPhoneMoneyCard", 9, [&] { return AddPhoneMoneyCard(AddPhoneMoneyCardRequest{}, &sale); }, 7},
      {"AddPhoneNum", 7, [&] { return AddPhoneNum(AddPhoneNumRequest{}, &sale); }, 7},
      {"FXMoney", 1, [&] { return FXMoney(FXMoneyRequest{}, &sale, 1); }, 7},
      {"AddLeaveMes", 8, [&] { return AddLeaveMes(AddLeaveMesRequest{}, &sale); }, 7},
      {"AddFXS", 15, [&] { return AddFXS(AddFXSRequest{}, &sale); }, 7},
      {"FXSAddMoney", 16, [&] { return FXSAddMoney(FXSAddMoneyRequest{}, &sale); }, 7},
      {"UpdateFXS", 17, [&] { return UpdateFXS(UpdateFXSRequest{}, &sale); }, 7},
      {"GetYYSID", 5, [&] { return GetYYSID(GetYYSIDRequest{}, &sale); }, 7},
      {"EditPw", 155, [] { return EditPw(EditPwRequest{}); }, 7},
      {"GetZHYE", 2, [] { return GetZHYE(); }, 7},
      {"GetJFConfigInfo", 304, [&] { return GetJFConfigInfo(&config); }, 7},
      {"GetCusInfo", 188, [&] { return GetCusInfo(&cus, 188, true, nullptr); }, 7},
      {"GetCusInfoByNGBOSS", 306, [&] { return GetCusInfoByNGBOSS(&boss, &bossReply, nullptr); }, 7},
  };
  // Both replies are shorter than a 4-byte status: one empty and one of 3 bytes.
  for (const std::string& reply : {std::string(), std::string("\x01\x00\x00", 3)}) {
    for (const StatusCase& c : cases) {
      SCOPED_TRACE(std::string(c.name) + ", reply of " + std::to_string(reply.size()) + " bytes");
      serve(c.command, Frame(reply));
      // The buffers are prefilled with 0xAB on each round so that the checks show none of the
      // calls wrote into sale or count.
      std::memset(&sale, 0xAB, sizeof sale);
      std::memset(&count, 0xAB, sizeof count);
      EXPECT_EQ(c.call(), c.result);
      EXPECT_EQ(BytesOf(sale), std::string(sizeof sale, '\xAB'));
      EXPECT_EQ(BytesOf(count), std::string(sizeof count, '\xAB'));
    }
  }
}

}  // namespace
}  // namespace marlo::test
