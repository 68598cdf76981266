// The goods stock window against the real topupd: the search (own goods and
// the public goods of other holders, each once), purchases that lower the
// row's stock without a new search, quantities in hundredths, and a purchase
// above the stock refused by the server.
#include <QToolButton>

#include <gtest/gtest.h>

#include <set>

#include "client/core/journal/sale_journal.h"
#include "client/payment/goods/phone_jmyh_good_form.h"
#include "common/datetime.h"
#include "common/money.h"
#include "payment_fixture.h"
#include "test_db.h"

namespace marlo {
namespace {

using test::OnModal;
using test::PaymentSetup;

class GoodsWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(s.loggedIn) << s.server.log();
    s.open();
    s.form->OpenActionWindow(QStringLiteral("acGood"));
    w = qobject_cast<TPhoneJMYH_GoodForm*>(s.form->singleWindow(QStringLiteral("TPhoneJMYH_GoodForm")));
    ASSERT_NE(w, nullptr);
  }

  template <class W>
  W* at(const char* name) const {
    W* widget = w->findChild<W*>(QLatin1String(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
  }
  void search(const char* goodNo = "", int type = 0, const char* name = "") {
    at<QLineEdit>("edtGoodNo")->setText(QString::fromUtf8(goodNo));
    at<QLineEdit>("edtGoodName")->setText(QString::fromUtf8(name));
    at<QComboBox>("cmbGoodType")->setCurrentIndex(type);
    at<QToolButton>("tbtnSel")->click();
  }
  QString cell(int row, const char* field) const {
    const auto& columns = w->grid()->columns();
    for (int c = 0; c < static_cast<int>(columns.size()); ++c)
      if (columns[c].field == QLatin1String(field)) return w->grid()->cellText(row, c);
    return {};
  }
  // Buys from the first row: each quantity typed and OK pressed in turn.
  bool buy(std::initializer_list<const char*> quantities) {
    OnModal dialog([quantities](QWidget* d) {
      for (const char* q : quantities) {
        d->findChild<QLineEdit*>("edtNum")->setText(QString::fromUtf8(q));
        d->findChild<QPushButton*>("Button2")->click();
      }
    });
    at<QToolButton>("ToolButton7")->click();
    return dialog.done();
  }
  int64_t stock(const char* goodNo) {
    return db.integer(std::string("SELECT NumX100 FROM tGood WHERE GoodNo = '") + goodNo + "'");
  }

  PaymentSetup s;
  test::TestDb db{s.server.dbPath()};
  TPhoneJMYH_GoodForm* w = nullptr;
};

TEST_F(GoodsWindow, ListsOwnGoodsAndOtherHoldersPublicGoodsOnce) {
  search();
  const DataSet& goods = w->goods();
  ASSERT_TRUE(goods.active());
  const std::string own = "(SELECT MainID FROM tJMYH WHERE YYZH = '8001')";
  const int64_t expected = db.integer("SELECT count(*) FROM tGood WHERE IsActive = 1 AND (tJMYH_MainID = " + own +
                                      " OR IsGoodPub = 1)");
  EXPECT_EQ(goods.recordCount(), expected);
  std::set<int64_t> ids;
  for (int row = 0; row < goods.recordCount(); ++row) ids.insert(std::get<int64_t>(goods.cell(row, goods.fieldIndex("MainID"))));
  EXPECT_EQ(static_cast<int64_t>(ids.size()), expected) << "every row once";

  search("", 1);  // 手机
  ASSERT_GT(w->goods().recordCount(), 0);
  for (int row = 0; row < w->goods().recordCount(); ++row) EXPECT_EQ(cell(row, "GoodType"), "0");

  // A quote typed into a box stays inside its text.
  search("", 0, "x' or '1'='1");
  EXPECT_TRUE(w->goods().active());
  EXPECT_EQ(w->goods().recordCount(), 0);
  EXPECT_TRUE(s.boxes->shown.empty());

  // A text without a GBK form is not sent; the rows shown stay.
  search("SJ001");
  search("", 0, "\xF0\x9F\x98\x80");
  EXPECT_EQ(s.boxes->texts(), QStringList{"查询条件含有无法识别的字符！"});
  EXPECT_EQ(w->goods().recordCount(), 1);
}

TEST_F(GoodsWindow, APurchaseLowersTheRowsStockWithoutANewSearch) {
  search("SJ001");
  ASSERT_EQ(w->goods().recordCount(), 1);
  EXPECT_EQ(cell(0, "Num"), "5");
  ASSERT_TRUE(buy({"0", "2"}));
  EXPECT_EQ(s.boxes->texts(), (QStringList{"请输入购买数量", "提交完成"}));
  EXPECT_EQ(cell(0, "Num"), "3");
  EXPECT_EQ(cell(0, "KCMoney"), "2997.00");
  EXPECT_EQ(stock("SJ001"), 300);
  // The journal keeps what the purchase cost (two at the member price), not the quantity.
  const int64_t price = db.integer("SELECT GoodHYFen FROM tGood WHERE GoodNo = 'SJ001'");
  const std::vector<JournalEntry> sales = s.data.journal.entries({DateTime::now().toString().substr(0, 10), {}, {}});
  ASSERT_EQ(sales.size(), 1u);
  EXPECT_EQ(sales[0].amount, Money::FromFen(price * 2));
  EXPECT_EQ(sales[0].charged, price * 2) << "what the server booked";
  // The main window's balance and day totals take the purchase.
  const int64_t balance = db.integer("SELECT ZHJEFen FROM tJMYH WHERE YYZH = '8001'");
  const int64_t charged = -db.integer("SELECT JFJEFen FROM tJFRecord ORDER BY MainID DESC LIMIT 1");
  EXPECT_EQ(s.edit("edtZHYE")->text().toStdString(), FormatYuan(Money::FromFen(balance)));
  EXPECT_EQ(s.edit("edtJFBS")->text(), "1");
  EXPECT_EQ(s.edit("edtJFJE")->text().toStdString(), FormatYuan(Money::FromFen(charged)));

  s.boxes->clear();
  ASSERT_TRUE(buy({"1.5"}));
  EXPECT_EQ(s.boxes->texts(), QStringList{"提交完成"});
  EXPECT_EQ(stock("SJ001"), 150) << "1.5 went out as 150";
  EXPECT_EQ(cell(0, "Num"), "1.5");

  s.boxes->clear();
  ASSERT_TRUE(buy({"2"}));
  EXPECT_EQ(s.boxes->texts(), QStringList{"失败:库存不足！"});
  EXPECT_EQ(stock("SJ001"), 150);
  EXPECT_EQ(cell(0, "Num"), "1.5") << "a refused purchase leaves the figure";
  EXPECT_EQ(db.unbalancedAccounts(), "");
}

// Pictures for a person to look at: written only when MARLO_SCREENSHOT_DIR names a folder.
TEST_F(GoodsWindow, Screenshot) {
  const QString folder = qEnvironmentVariable("MARLO_SCREENSHOT_DIR");
  if (folder.isEmpty()) GTEST_SKIP() << "set MARLO_SCREENSHOT_DIR to write the picture";
  s.form->resize(1280, 800);
  w->parentWidget()->resize(1220, 600);  // the frame of the child window
  search();
  test::Spin(100);
  EXPECT_TRUE(w->grab().save(folder + QStringLiteral("/marlo-goods.png")));
}

}  // namespace
}  // namespace marlo
