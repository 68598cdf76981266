// The local sale journal on a real clidata.db: written before a request
// leaves, its outcome after, leftovers of a run that ended early, the day's
// entries by state and number.
#include "client/core/journal/sale_journal.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

#include "client/core/journal/journaled_send.h"
#include "client/core/journal/reconcile.h"
#include "common/datetime.h"
#include "temp_dir.h"

namespace marlo {
namespace {

using test::TempDir;

// What another connection sees in the file: the entries' states, in order.
std::string StatesOnDisk(const std::string& path, const char* sql = "SELECT group_concat(State) FROM tSaleJournal") {
  sqlite3* db = nullptr;
  sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* st = nullptr;
  std::string out = "?";
  if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
    out = sqlite3_column_text(st, 0) ? reinterpret_cast<const char*>(sqlite3_column_text(st, 0)) : "";
  sqlite3_finalize(st);
  sqlite3_close(db);
  return out;
}

AddMoneyRequest Sale(int32_t account, int32_t seq, const char* number, int32_t fen) {
  AddMoneyRequest r{};
  r.accountId = account;
  r.saleSeq = seq;
  r.attempt = 1;
  SetText(r.target, number);
  r.amount = fen;
  return r;
}

TEST(SaleJournal, EachSaleIsOnDiskBeforeItLeavesAndTakesItsOutcome) {
  TempDir dir;
  const std::string path = dir.file("clidata.db");
  SaleJournal journal;
  ASSERT_TRUE(journal.open(path));
  EXPECT_EQ(StatesOnDisk(path, "PRAGMA journal_mode"), "wal");
  struct Case {
    int returnCode;
    int status;
    JournalState state;
  } cases[] = {
      {0, 0, JournalState::Booked},     {0, 3, JournalState::NotBooked}, {4, 0, JournalState::NotBooked},
      {7, 0, JournalState::Unknown},    {8, 0, JournalState::Unknown},
  };
  int32_t seq = 100;
  for (const Case& c : cases) {
    const AddMoneyRequest request = Sale(5, ++seq, "13800138000", 5000);
    AddMoneyReply reply{};
    std::string seenByCall;
    const int rc = SendJournaled(&journal, "topup", request, Money::FromFen(5000), &reply, [&](AddMoneyReply* r) {
      seenByCall = StatesOnDisk(path, "SELECT State FROM tSaleJournal ORDER BY ID DESC LIMIT 1");
      r->status = c.status;
      r->value = 4980;
      r->balance = 120000;
      r->recordId = 77;
      return c.returnCode;
    });
    EXPECT_EQ(rc, c.returnCode);
    EXPECT_EQ(seenByCall, "0") << c.returnCode << "/" << c.status;
    const std::vector<JournalEntry> all = journal.entries({DateTime::now().toString().substr(0, 10), {}, {}});
    ASSERT_FALSE(all.empty());
    const JournalEntry& e = all.front();  // the newest first
    EXPECT_EQ(e.state, c.state) << c.returnCode << "/" << c.status;
    EXPECT_EQ(e.saleSeq, seq);
    EXPECT_EQ(e.attempt, 1);
    EXPECT_EQ(e.target, "13800138000");
    EXPECT_EQ(e.amount, Money::FromFen(5000));
    EXPECT_EQ(e.returnCode, c.returnCode);
    // Only a booked sale keeps what the reply said of the money.
    EXPECT_EQ(e.recordId, c.state == JournalState::Booked ? 77 : 0);
    EXPECT_EQ(e.balance, c.state == JournalState::Booked ? 120000 : 0);
  }
}

TEST(SaleJournal, ASaleLeftSentByARunThatEndedIsUnknownAtTheNextOpen) {
  TempDir dir;
  const std::string path = dir.file("clidata.db");
  int64_t mine = 0;
  {
    SaleJournal journal;
    ASSERT_TRUE(journal.open(path));
    mine = journal.begin(JournalSaleOf("quick", Sale(5, 9, "13800138000", 5000), Money::FromFen(5000)));
    journal.begin(JournalSaleOf("quick", Sale(6, 3, "13900139000", 3000), Money::FromFen(3000)));
    const int64_t answered = journal.begin(JournalSaleOf("quick", Sale(5, 10, "13700137000", 1000), Money::FromFen(1000)));
    journal.finish(answered, 0, AddMoneyReply{});
    EXPECT_TRUE(journal.unknown(5).empty());  // in flight in this run: not for reconciliation
  }
  SaleJournal next;
  ASSERT_TRUE(next.open(path));
  const std::vector<JournalEntry> unknown = next.unknown(5);
  ASSERT_EQ(unknown.size(), 1u);  // the other account's waits for its own login
  EXPECT_EQ(unknown[0].id, mine);
  EXPECT_EQ(unknown[0].saleSeq, 9);

  // Resolved once: found, with the server's record, or not booked.
  next.resolve(mine, FoundSale{4242, 4980, 99000, 4});
  next.resolve(mine, std::nullopt);  // a second answer changes nothing
  const std::optional<JournalEntry> e = next.entry(mine);
  ASSERT_TRUE(e);
  EXPECT_EQ(e->state, JournalState::Booked);
  EXPECT_EQ(e->recordId, 4242);
  EXPECT_EQ(e->carrierType, 4);
  EXPECT_TRUE(next.unknown(5).empty());
}

TEST(SaleJournal, TheDaysEntriesByStateAndNumber) {
  TempDir dir;
  SaleJournal journal;
  ASSERT_TRUE(journal.open(dir.file("clidata.db")));
  const int64_t a = journal.begin(JournalSaleOf("topup", Sale(5, 1, "13800138000", 5000), Money::FromFen(5000)));
  const int64_t b = journal.begin(JournalSaleOf("qq", Sale(5, 2, "10%_001", 1000), Money::FromFen(1000)));
  journal.begin(JournalSaleOf("topup", Sale(5, 3, "13900139000", 2000), Money::FromFen(2000)));
  journal.finish(a, 7, AddMoneyReply{});
  journal.finish(b, 0, AddMoneyReply{});
  const std::string today = DateTime::now().toString().substr(0, 10);
  const auto seqs = [&](const JournalFilter& f) {
    std::string out;
    for (const JournalEntry& e : journal.entries(f)) out += std::to_string(e.saleSeq);
    return out;
  };
  EXPECT_EQ(seqs({today, {}, {}}), "321");
  EXPECT_EQ(seqs({today, JournalState::Unknown, {}}), "1");
  EXPECT_EQ(seqs({today, {}, "0013"}), "31");
  EXPECT_EQ(seqs({today, {}, "%_"}), "2");  // the text is matched as it is, not as a pattern
  EXPECT_EQ(seqs({"2001-01-01", {}, {}}), "");
}

TEST(SaleJournal, ANoticeWeComposeKeepsWhatGbkCanHold) {
  JournalEntry entry;
  entry.target = "13800138000";
  entry.amount = Money::FromFen(5001);
  MessageRecord notice = ReconcileNotice({{entry, true}}, 0);
  EXPECT_EQ(GetText(notice.title), "交易确认");
  EXPECT_EQ(GetText(notice.content), "13800138000 50.01 元：已确认成功");
  // A character without a GBK form is not a reason to lose the notice.
  entry.target = "13800138000\xF0\x9F\x98\x80";
  notice = ReconcileNotice({{entry, false}}, 0);
  EXPECT_EQ(GetText(notice.content), "13800138000? 50.01 元：未成交，可重新提交");
}

}  // namespace
}  // namespace marlo
