// Filters and SQL statements travel through a 1024-byte buffer: a longer text
// is refused before anything is sent, never cut.
#include <gtest/gtest.h>

#include "common/dataset.h"
#include "recordset_docs.h"
#include "tessin_fixture.h"

namespace marlo::test {
namespace {

using Texts = TessinSession;

// These cases probe the edge of the 1024-byte buffer. 1023 bytes plus the terminator fit, while
// 1024 gives 4 and sends nothing. When the flag is true, the appended clause counts toward the
// limit.
TEST_F(Texts, TextsOverTheBufferAreRefusedWithoutSending) {
  logIn();
  serve(154, Frame(CarrierList()));
  serve(156, Frame(I32(0)));
  serve(178, Frame(I32(0)));
  DataSet query;
  GetJFRecordNumReply count{};
  const std::string fits(1023, 'a');
  const std::string over(1024, 'a');
  const std::string clause = " and tJMYH_MainID = 4711";
  // The clause is 24 bytes, so this text is 999 bytes, and with the clause added the sent text is
  // exactly 1023.
  const std::string fitsWithClause(1023 - clause.size(), 'a');

  struct Case {
    const char* name;
    std::function<int32_t()> call;
    int32_t result;
    // Sent bodies start with four bytes before the text: I32(1) for pages and the account for SQL.
    std::string body;  // empty: nothing may be sent
  };
  const std::vector<Case> cases = {
      {"page, 1023 bytes", [&] { return GetJFRecord(0, 1, fits.c_str(), &query, 154, false, false); }, 0,
       I32(1) + fits},
      {"page, 1024 bytes", [&] { return GetJFRecord(0, 1, over.c_str(), &query, 154, false, false); }, 4, ""},
      {"page, clause fills it", [&] { return GetJFRecord(0, 1, fitsWithClause.c_str(), &query, 154, true, false); },
       0, I32(1) + fitsWithClause + clause},
      {"page, clause overflows it",
       [&] { return GetJFRecord(0, 1, (fitsWithClause + "a").c_str(), &query, 154, true, false); }, 4, ""},
      {"count, 1024 bytes", [&] { return GetJFRecordNum(0, over.c_str(), &count, 156, false); }, 4, ""},
      {"SQL, 1023 bytes", [&] { return OpenAndExec(&query, 178, fits.c_str()); }, 0, I32(kAccount) + fits},
      {"SQL, 1024 bytes", [&] { return OpenAndExec(&query, 178, over.c_str()); }, 4, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The request count is taken before the call, so a refused text can be shown to add no
    // request.
    const size_t before = server_->requests().size();
    EXPECT_EQ(c.call(), c.result);
    const auto after = server_->requests();
    if (c.body.empty()) {
      EXPECT_EQ(after.size(), before);
    } else {
      ASSERT_EQ(after.size(), before + 1);
      EXPECT_EQ(after.back().body, c.body);
    }
  }
}

}  // namespace
}  // namespace marlo::test
