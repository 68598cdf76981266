// The payment record window's own actions against topupd: the reversal of a
// payment the carrier confirmed (done, then refused as already reversed),
// the client's refusal of what is not a confirmed payment, and the receipt
// re-print, which goes to a PDF file on a computer without a printer.
#include <QDir>
#include <QLineEdit>

#include <gtest/gtest.h>

#include "paged_fixture.h"
#include "test_db.h"

namespace marlo {
namespace {

using test::PagedSetup;
using test::WaitUntil;

constexpr char kNumber[] = "13900007777";

// Selects the first row of the page whose field has the value.
bool SelectRow(TRecordForm* w, const char* field, long long value) {
  DataSet& rows = w->records();
  for (int r = 0; r < rows.recordCount(); ++r) {
    rows.moveTo(r);
    if (rows.asInt(field) == value) {
      w->grid()->setCurrentIndex(w->grid()->model()->index(r, 0));
      return true;
    }
  }
  return false;
}

TEST(PaymentActions, ReversalOfAConfirmedPaymentOnceAndRefusals) {
  PagedSetup s({"--page-size", "50", "--carrier-delay-ms", "20"});
  ASSERT_TRUE(s.loggedIn) << s.server.log();
  s.open();
  ASSERT_TRUE(s.sell(kNumber, "30"));
  test::TestDb db(s.server.dbPath());
  const std::string typeOfSale =
      std::string("SELECT Type FROM tJFRecord WHERE TrjnType = 0 AND AddTelNum = '") + kNumber + "'";
  ASSERT_TRUE(WaitUntil([&] { return db.integer(typeOfSale) == 5; }));
  const int64_t balance = db.integer("SELECT ZHJEFen FROM tJMYH WHERE YYZH = '8001'");
  // What the sale charged (the face value less the agent's rebate) comes back.
  const int64_t paid = -db.integer(std::string("SELECT JFJEFen FROM tJFRecord WHERE TrjnType = 0 AND AddTelNum = '") +
                                   kNumber + "'");
  ASSERT_GT(paid, 0);

  TRecordForm* w = s.openRecords("acJFRecord", "TJFReFindForm");
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(PagedSetup::in<QToolButton>(w, "tbnFX")->isVisibleTo(w));
  PagedSetup::in<QLineEdit>(w, "edtTel")->setText(kNumber);
  PagedSetup::query(w, 0);
  ASSERT_EQ(w->records().recordCount(), 1);
  s.boxes->clear();

  // Answered No: nothing is sent.
  PagedSetup::click(w, "tbnFX");
  EXPECT_EQ(s.boxes->texts(), QStringList{"是否要返销此条缴费流水？"});
  EXPECT_EQ(db.integer("SELECT ZHJEFen FROM tJMYH WHERE YYZH = '8001'"), balance);

  s.boxes->clear();
  s.boxes->yes = [](const QString&) { return true; };
  PagedSetup::click(w, "tbnFX");
  EXPECT_EQ(s.boxes->texts(), (QStringList{"是否要返销此条缴费流水？", "返销完成!"}));
  EXPECT_EQ(s.boxes->captions().last(), "系统提示");
  EXPECT_EQ(db.integer("SELECT ZHJEFen FROM tJMYH WHERE YYZH = '8001'"), balance + paid);
  EXPECT_FALSE(PagedSetup::in<QWidget>(w, "pnlFX")->isVisible());

  // The list is not refreshed: the same row again, which the server refuses.
  s.boxes->clear();
  PagedSetup::click(w, "tbnFX");
  EXPECT_EQ(s.boxes->texts(), (QStringList{"是否要返销此条缴费流水？", "该流水已冲正，不能返销！"}));
  EXPECT_EQ(db.integer("SELECT ZHJEFen FROM tJMYH WHERE YYZH = '8001'"), balance + paid);

  // A return record and a failed or finished-before-confirmation top-up are
  // refused here without asking.
  PagedSetup::in<QLineEdit>(w, "edtTel")->clear();
  PagedSetup::query(w);
  for (const auto& [field, value] : {std::pair{"TrjnType", 1LL}, std::pair{"Type", -1LL}, std::pair{"Type", 4LL}}) {
    SCOPED_TRACE(std::string(field) + "=" + std::to_string(value));
    ASSERT_TRUE(SelectRow(w, field, value));
    s.boxes->clear();
    PagedSetup::click(w, "tbnFX");
    EXPECT_EQ(s.boxes->texts(), QStringList{"只能返销经确认的缴费流水！"});
  }
  EXPECT_EQ(db.integer("SELECT ZHJEFen FROM tJMYH WHERE YYZH = '8001'"), balance + paid);
}

TEST(PaymentActions, WithoutRowsNothingHappens) {
  PagedSetup s;
  ASSERT_TRUE(s.loggedIn) << s.server.log();
  TRecordForm* w = s.openRecords("acJFRecord", "TJFReFindForm");
  ASSERT_NE(w, nullptr);
  s.boxes->yes = [](const QString&) { return true; };
  PagedSetup::click(w, "tbnFX");
  PagedSetup::click(w, "ToolButton4");
  EXPECT_TRUE(s.boxes->texts().isEmpty());
}

TEST(PaymentActions, ReceiptReprintGoesToAPdfWithoutAPrinter) {
  PagedSetup s;
  ASSERT_TRUE(s.loggedIn) << s.server.log();
  TRecordForm* w = s.openRecords("acJFRecord", "TJFReFindForm");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(PagedSetup::in<QToolButton>(w, "ToolButton4")->text(), "打印");
  PagedSetup::query(w);
  ASSERT_TRUE(SelectRow(w, "Type", 4));
  s.boxes->clear();
  s.boxes->yes = [](const QString&) { return true; };
  PagedSetup::click(w, "ToolButton4");
  ASSERT_GE(s.boxes->texts().size(), 2);
  EXPECT_EQ(s.boxes->texts().first(), "是否打印此条缴费流水收据?");
  const QStringList pdfs = QDir(QString::fromStdString(s.dir.file("Receipts"))).entryList({"*.pdf"}, QDir::Files);
  EXPECT_EQ(pdfs.size(), 1) << s.boxes->texts().join(" | ").toStdString();
}

}  // namespace
}  // namespace marlo
