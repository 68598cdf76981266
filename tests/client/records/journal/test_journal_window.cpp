// The journal window offscreen over a journal on disk: today's entries with
// their state, the filters, the unknown ones standing out, and its place in
// the records menu.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include "client/core/journal/sale_journal.h"
#include "client/records/journal/sale_journal_form.h"
#include "client/records/record_windows.h"
#include "client/shell/main/window_registry.h"
#include "client/platform/grid/data_grid.h"
#include "temp_dir.h"

namespace marlo {
namespace {

// The index of the column bound to the field, or -1 when no column uses it.
int ColumnOf(const TDataGrid& grid, const char* field) {
  for (int c = 0; c < grid.columnCount(); ++c)
    if (grid.columns()[static_cast<size_t>(c)].field == QLatin1String(field)) return c;
  return -1;
}

// Writes one sale through the journal's begin and finish, as the sale path does. The record id is
// 900 plus the sequence, so sequence 1 shows 901. rc and status decide the state the window shows.
void Journal(SaleJournal& journal, const char* kind, int32_t seq, const char* number, int rc, int status,
             Money amount = Money::FromYuan(50)) {
  AddMoneyRequest r{};
  r.accountId = 5;
  r.saleSeq = seq;
  r.attempt = 1;
  EXPECT_TRUE(SetText(r.target, number));
  r.amount = 5000;
  AddMoneyReply reply{};
  reply.status = status;
  reply.recordId = 900 + seq;
  reply.balance = 123456;
  journal.finish(journal.begin(JournalSaleOf(kind, r, amount)), rc, reply);
}

TEST(JournalWindow, TodaysSalesWithTheirStateFilteredAndUnknownOnesStandOut) {
  test::TempDir dir;
  SaleJournal journal;
  ASSERT_TRUE(journal.open(dir.file("clidata.db")));
  // Three sales: one completed, one sent with no answer (rc 7), and one refused (status 3).
  Journal(journal, "quick", 1, "13800138000", 0, 0);
  Journal(journal, "topup", 2, "13900139000", 7, 0, Money::FromFen(3001));
  Journal(journal, "market", 3, "13700137000", 0, 3, Money::FromYuan(20));

  TSaleJournalForm form(&journal);
  form.show();
  TDataGrid& grid = form.grid();
  ASSERT_EQ(grid.model()->rowCount(), 3);
  const int state = ColumnOf(grid, "State");
  const int kind = ColumnOf(grid, "KindName");
  const int record = ColumnOf(grid, "RecordID");
  // The newest first.
  EXPECT_EQ(grid.cellText(0, state), "未成交");
  EXPECT_EQ(grid.cellText(0, kind), "淘宝自动发货");
  EXPECT_EQ(grid.cellText(1, state), "结果未知");
  EXPECT_EQ(grid.cellText(2, state), "已成交");
  EXPECT_EQ(grid.cellText(2, kind), "快速充值");
  EXPECT_EQ(grid.cellText(2, record), "901");
  // The unknown sale shows no record id, although its reply carried 902.
  EXPECT_EQ(grid.cellText(1, record), "");
  // Only the unknown sale, row 1, has a background of its own.
  for (int row = 0; row < 3; ++row)
    EXPECT_EQ(grid.model()->index(row, 0).data(Qt::BackgroundRole).isValid(), row == 1) << row;
  // Every sale shows its amount; the page's total adds the booked one only.
  EXPECT_EQ(grid.cellText(1, ColumnOf(grid, "Amount")), "30.01");
  EXPECT_EQ(grid.cellText(0, ColumnOf(grid, "BookedAmount")), "");
  // The footer adds booked amounts only: 50.00 from the completed sale, without the 30.01 or the
  // 20.00.
  EXPECT_EQ(grid.footerText(ColumnOf(grid, "BookedAmount")), "50.00");
  // A picture for a person to look at, when asked for.
  const QString folder = qEnvironmentVariable("MARLO_SCREENSHOT_DIR");
  if (!folder.isEmpty()) {
    form.resize(1000, 300);
    EXPECT_TRUE(form.grab().save(folder + "/marlo-sale-journal.png"));
  }

  auto* states = form.findChild<QComboBox*>("cmbState");
  // Filtering on the unknown state leaves the single unanswered sale.
  states->setCurrentIndex(states->findText("结果未知"));
  form.findChild<QPushButton*>("btnFind")->click();
  ASSERT_EQ(grid.model()->rowCount(), 1);
  EXPECT_EQ(grid.cellText(0, ColumnOf(grid, "Target")), "13900139000");
  states->setCurrentIndex(0);
  // The state filter is back on its first entry. "0137" occurs only inside 13700137000, so the
  // number filter matches by substring.
  form.findChild<QLineEdit*>("edtTel")->setText("0137");
  form.findChild<QPushButton*>("btnFind")->click();
  ASSERT_EQ(grid.model()->rowCount(), 1);
  EXPECT_EQ(grid.cellText(0, ColumnOf(grid, "Target")), "13700137000");

  WindowRegistry registry;
  // Registers the record windows as the program does, then checks that the menu action maps to
  // this window class.
  RegisterRecordWindows(registry);
  const WindowEntry* entry = registry.Find("acSaleJournal");
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->windowClass, "TSaleJournalForm");
}

}  // namespace
}  // namespace marlo
