// What the operator learns after a quick top-up, through the real topupd and
// the running workers: the carrier's failure with its refund, and the
// outcome of a sale whose reply was lost.
#include <QDate>
#include <QLabel>

#include <gtest/gtest.h>

#include "client/shell/notices/mes_form.h"
#include "main_fixture.h"
#include "test_db.h"

namespace marlo {
namespace {

using test::MainSetup;
using test::WaitUntil;

// Waits for the notice window to show this title; its text then.
std::optional<QString> NoticeTitled(MainSetup& s, const QString& title) {
  TMesForm* notice = s.form->mesForm();
  if (!WaitUntil([&] { return notice->isVisible() && notice->windowTitle() == title; })) return std::nullopt;
  return notice->page();
}

QString Yuan(int64_t fen) { return QString::number(fen / 100.0, 'f', 2); }

TEST(SaleOutcomes, AQuickTopUpTheCarrierFailsIsToldAndItsRefundShows) {
  MainSetup s("8001", {"--carrier-delay-ms", "150"});
  ASSERT_TRUE(s.loggedIn) << s.server.log();
  State().CheckIntervalMs = 40;  // follow the top-ups up at once
  s.open(true);
  test::TestDb db(s.server.dbPath());
  const int64_t before = db.integer("SELECT ZHJEFen FROM tJMYH WHERE YYZH = '8001'");
  ASSERT_TRUE(WaitUntil([&] { return s.edit("edtZHYE")->text() == Yuan(before); }));
  ASSERT_TRUE(s.sell("13912340004", "50"));
  EXPECT_TRUE(s.boxes->texts().isEmpty()) << s.boxes->texts().join("|").toStdString();
  EXPECT_NE(s.edit("edtZHYE")->text(), Yuan(before));  // charged for now

  const std::optional<QString> page = NoticeTitled(s, QStringLiteral("缴费失败"));
  ASSERT_TRUE(page) << s.server.log();
  EXPECT_TRUE(page->contains("13912340004 缴费 50 元 失败！"));
  // The carrier gave the money back, and the balance shown follows.
  EXPECT_EQ(db.integer("SELECT ZHJEFen FROM tJMYH WHERE YYZH = '8001'"), before);
  EXPECT_TRUE(WaitUntil([&] { return s.edit("edtZHYE")->text() == Yuan(before); }))
      << s.edit("edtZHYE")->text().toStdString();
}

TEST(SaleOutcomes, ASaleWhoseReplyIsLostIsSettledWithTheServerAndToldOnce) {
  struct Case {
    const char* name;
    const char* user;
    const char* amount;
    JournalState state;
    const char* line;
  } cases[] = {
      {"booked, reply lost", "8001", "50", JournalState::Booked, "13912340008 50.00 元：已确认成功"},
      {"refused, reply lost", "800102", "500", JournalState::NotBooked, "13912340008 500.00 元：未成交，可重新提交"},
  };
  for (const Case& c : cases) {
    MainSetup s(c.user, {"--carrier-delay-ms", "150", "--test-drop-sale-reply", "1"});
    ASSERT_TRUE(s.loggedIn) << s.server.log();
    s.open(true);
    ASSERT_TRUE(WaitUntil([&] { return !s.edit("edtZHYE")->text().isEmpty(); })) << c.name;
    ASSERT_TRUE(s.sell("13912340008", c.amount)) << c.name;
    EXPECT_EQ(s.boxes->texts(), QStringList{"命令已发送，请查看交易流水是否有缴费成功！"}) << c.name;
    EXPECT_EQ(s.boxes->captions(), QStringList{"系统提示"}) << c.name;

    const std::optional<QString> page = NoticeTitled(s, QStringLiteral("交易确认"));
    ASSERT_TRUE(page) << c.name << s.server.log();
    EXPECT_TRUE(page->contains(QString::fromUtf8(c.line))) << c.name << page->toStdString();
    const std::vector<JournalEntry> entries =
        s.data.journal.entries({QDate::currentDate().toString("yyyy-MM-dd").toStdString(), {}, {}});
    ASSERT_EQ(entries.size(), 1u) << c.name;
    EXPECT_EQ(entries[0].state, c.state) << c.name;
    test::TestDb db(s.server.dbPath());
    const int64_t booked = db.integer("SELECT MainID FROM tJFRecord WHERE SaleSeq = " +
                                      std::to_string(entries[0].saleSeq) + " AND AddTelNum = '13912340008'");
    EXPECT_EQ(booked > 0, c.state == JournalState::Booked) << c.name;
    EXPECT_EQ(entries[0].recordId, booked) << c.name;
    // Told once: the notice does not come back.
    s.form->mesForm()->close();
    test::Spin(300);
    EXPECT_FALSE(s.form->mesForm()->isVisible() && s.form->mesForm()->windowTitle() == "交易确认") << c.name;
  }
}

}  // namespace
}  // namespace marlo
