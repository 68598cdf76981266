// Broken servers: each fault ends the exchange with 7, leaves the caller's
// buffers alone, and the next call reconnects.
#include <gtest/gtest.h>

#include "common/dataset.h"
#include "recordset_docs.h"
#include "tessin_fixture.h"

namespace marlo::test {
namespace {

using Faults = TessinSession;

// For each broken-answer kind the fault must give 7, leave the 0xAB-filled reply and a client
// state of 0; a good frame from the same server must then succeed with exactly one new connection,
// so the broken connection was replaced rather than reused.
TEST_F(Faults, BrokenRepliesGiveSevenAndTheNextCallReconnects) {
  struct Case {
    const char* name;
    Answer answer;
  };
  const std::vector<Case> cases = {
      {"closed without a reply", Answer::Close},
      {"closed mid-header", Answer::CloseMidFrame},
      {"frame shorter than announced", Answer::ShortFrame},
      {"frame over the size limit", Answer::Oversize},
      {"garbage", Answer::Garbage},
      {"no reply within the read time-out", Answer::Nothing},
  };
  // The good reply is 425 zero bytes with 5 written at offset 220, which the recovery call must
  // read back as reply.recordId.
  const std::string good = Bytes(425).i32(220, 5);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    serve(0, Reply{c.answer, good});
    AddMoneyReply reply;
    // The 0xAB fill makes any byte the library writes into the reply on failure show up in the
    // comparison with 425 bytes of 0xAB.
    std::memset(&reply, 0xAB, sizeof reply);
    EXPECT_EQ(AddMoney(AddMoneyRequest{}, &reply, 0, false), 7);
    EXPECT_EQ(BytesOf(reply), std::string(425, '\xAB'));
    EXPECT_EQ(GetTcpCliState(), 0);

    // This is counted after the fault, so the comparison after the good call sees only the
    // reconnect that call made.
    const int connections = server_->connections();
    serve(0, Frame(good));
    EXPECT_EQ(AddMoney(AddMoneyRequest{}, &reply, 0, false), 0);
    EXPECT_EQ(reply.recordId, 5);
    EXPECT_EQ(server_->connections(), connections + 1);
  }
}

// A two-row list is loaded first. Each broken reply must return its own code (5 for an empty body,
// 8 for text that cannot be loaded, 7 for a transport fault) while the dataset keeps both rows and
// the last row's value.
TEST_F(Faults, RecordsetRepliesThatCannotBeLoadedLeaveTheQueryAsItWas) {
  DataSet query;
  serve(174, Frame(CarrierList()));
  ASSERT_EQ(GetCity(&query), 0);

  struct Case {
    const char* name;
    Reply reply;
    int32_t result;
  };
  const std::string doc = CarrierList();
  const std::vector<Case> cases = {
      {"empty reply", Frame(""), 5},
      {"not a recordset", Frame("<html>busy</html>"), 8},
      {"truncated document", Frame(doc.substr(0, doc.size() / 2)), 8},
      {"binary noise", Frame(Bytes(64, '\x01')), 8},
      {"garbage frame", Reply{Answer::Garbage, {}}, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    serve(174, c.reply);
    EXPECT_EQ(GetCity(&query), c.result);
    // ASSERT stops the case if the rows were lost, before last() and asString run on them.
    ASSERT_EQ(query.recordCount(), 2);
    query.last();
    EXPECT_EQ(query.asString("YYSName"), "联通");
  }
}

TEST_F(Faults, FailedVerificationExchangeReturnsMinusOneAndKeepsTheMessage) {
  char message[201] = "previous message";
  for (Answer a : {Answer::Close, Answer::Garbage}) {
    serve(187, Reply{a, {}});
    EXPECT_EQ(CheckYZM(kAccount, "1234", message), -1);
    EXPECT_STREQ(message, "previous message");
  }
}

// Three calls on code 306, with a failure between two successes, must each arrive on a different
// connection. The connection is dropped even after a successful exchange, not only after a fault.
TEST_F(Faults, CustomerLookUpByNgbossDropsItsConnectionEveryTime) {
  serve(306, Frame(I32(0)));
  GetCusInfoByNGBOSSRequest request{};
  GetCusInfoByNGBOSSReply reply{};
  EXPECT_EQ(GetCusInfoByNGBOSS(&request, &reply, nullptr), 0);
  serve(306, Reply{Answer::Close, {}});
  EXPECT_EQ(GetCusInfoByNGBOSS(&request, &reply, nullptr), 7);
  serve(306, Frame(I32(0)));
  EXPECT_EQ(GetCusInfoByNGBOSS(&request, &reply, nullptr), 0);
  const auto sent = server_->requests(306);
  // Only three requests may be recorded, one per call, so no call retried on its own.
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_NE(sent[0].connection, sent[1].connection);
  EXPECT_NE(sent[1].connection, sent[2].connection);
}

}  // namespace
}  // namespace marlo::test
