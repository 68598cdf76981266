// The QQ page of the payment window against the real topupd: the service
// with its unit and price, the checks, units sent as hundreds, a service
// switched off, and the nickname from a QQ profile page on loopback.
#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>

#include <gtest/gtest.h>

#include "client/core/workers/get_cus_info.h"
#include "loopback_http.h"
#include "payment_fixture.h"
#include "test_db.h"

namespace marlo {
namespace {

using test::PaymentSetup;
using test::WaitUntil;

// Sets the QQ page's account and unit boxes by object name; both texts are taken as UTF-8.
void FillQq(PaymentSetup& s, const char* account, const char* units) {
  s.line("edtQQAccount")->setText(QString::fromUtf8(account));
  s.line("edtQQNum")->setText(QString::fromUtf8(units));
}

TEST(QqPage, TheServiceShowsItsUnitAndPriceAndTheChecksComeInOrder) {
  PaymentSetup s;
  ASSERT_TRUE(s.loggedIn) << s.server.log();
  s.openPayment(false);
  s.page("TabSheet6");
  // Without a catalog, and with one: no service is chosen for the clerk.
  for (const bool loaded : {false, true}) {
    if (loaded) s.loadCatalogs();
    EXPECT_EQ(s.in<QComboBox>("cmbQQ")->currentIndex(), -1);
    // s.boxes collects the message boxes shown; clearing it lets each pass check only its own
    // message.
    s.boxes->clear();
    FillQq(s, "12345678", "1");
    EXPECT_FALSE(s.press("btnQQ"));
    EXPECT_EQ(s.boxes->texts(), QStringList{"请选择Q Q业务！"});
    EXPECT_EQ(QApplication::focusWidget(), s.in<QComboBox>("cmbQQ"));
  }
  // More than two services are needed, because index 2 is chosen next.
  ASSERT_GT(s.in<QComboBox>("cmbQQ")->count(), 2);

  auto* price = s.in<QLabel>("labPrice");
  FillQq(s, "12345678", "1");
  // Choosing a service fills the memo, unit and price label, and empties the two boxes filled just
  // before.
  s.in<QComboBox>("cmbQQ")->setCurrentIndex(2);  // Q币
  EXPECT_EQ(s.in<QPlainTextEdit>("moQQ")->toPlainText(), "腾讯Q币直充");
  EXPECT_EQ(s.in<QLabel>("labUnit")->text(), "个");
  // The price shows with two decimals, followed by "/" and the unit.
  EXPECT_EQ(price->text(), "1.00/个");
  EXPECT_TRUE(s.line("edtQQAccount")->text().isEmpty());
  EXPECT_TRUE(s.line("edtQQNum")->text().isEmpty());
  // The price label is visible only while ckbPrice is checked.
  EXPECT_FALSE(price->isVisible());
  s.in<QCheckBox>("ckbPrice")->setChecked(true);
  EXPECT_TRUE(price->isVisible());
  s.in<QCheckBox>("ckbPrice")->setChecked(false);
  EXPECT_FALSE(price->isVisible());

  struct Case {
    const char* account;
    const char* units;
    const char* text;
    const char* focus;
  } cases[] = {
      {"", "1", "请输入QQ账号！", "edtQQAccount"},
      {"12345678", "0", "请输入购买数量！", "edtQQNum"},
      {"12345678", "1.5", "请输入购买数量！", "edtQQNum"},
      {"12345678", "99999999", "购买数量超出范围！", "edtQQNum"},
      // A text GBK cannot hold is refused before the dialog, naming the field.
      {"1234\u00A05678", "1", "QQ账号含有无法识别的字符！", "edtQQAccount"},
      {"12345678\U0001F600", "1", "QQ账号含有无法识别的字符！", "edtQQAccount"},
  };
  test::TestDb db(s.server.dbPath());
  // The balance is read before the refusals and compared after them, so none of the refused
  // presses charged account 8001.
  const int64_t balance = db.integer("SELECT ZHJEFen FROM tJMYH WHERE YYZH = '8001'");
  // "1.5" is refused like "0", so the count must be a positive whole number; 99999999 is refused
  // as out of range.
  for (const Case& c : cases) {
    s.boxes->clear();
    FillQq(s, c.account, c.units);
    EXPECT_FALSE(s.press("btnQQ")) << c.text;
    EXPECT_EQ(s.boxes->texts(), QStringList{QString::fromUtf8(c.text)});
    EXPECT_EQ(QApplication::focusWidget(), s.line(c.focus)) << c.text;
  }
  EXPECT_EQ(db.integer("SELECT ZHJEFen FROM tJMYH WHERE YYZH = '8001'"), balance);
}

TEST(QqPage, UnitsGoOutAsHundredsAndAServiceSwitchedOffIsRefused) {
  PaymentSetup s;
  ASSERT_TRUE(s.loggedIn) << s.server.log();
  s.openPayment(false);
  s.page("TabSheet6");
  s.loadCatalogs();
  test::TestDb db(s.server.dbPath());
  s.in<QComboBox>("cmbQQ")->setCurrentIndex(0);  // QQ会员, 10 yuan a month
  FillQq(s, " 12345678 ", "3");
  ASSERT_TRUE(s.press("btnQQ"));
  EXPECT_EQ(s.boxes->texts(), QStringList{"提交完成"});
  // Three units at 10 yuan make 30 yuan, which is booked as -3000 fen. The account is stored
  // trimmed, and the memo joins the count with the unit.
  EXPECT_EQ(db.text("SELECT PayAccount || '|' || MZFen || '|' || Memo FROM tJFRecord ORDER BY MainID DESC LIMIT 1"),
            "12345678|-3000|3月");
  const int64_t balance = db.integer("SELECT ZHJEFen FROM tJMYH WHERE YYZH = '8001'");
  // The pane shows the balance the server booked, with two decimals.
  EXPECT_EQ(s.in<QLabel>("stpRestmoney")->text(), "账户余额：￥" + QString::number(balance / 100.0, 'f', 2));
  // After a success, both boxes are empty and focus is back on the account box, ready for the next
  // sale.
  EXPECT_TRUE(s.line("edtQQAccount")->text().isEmpty());
  EXPECT_TRUE(s.line("edtQQNum")->text().isEmpty());
  EXPECT_EQ(s.form->focusWidget(), s.line("edtQQAccount"));

  // The service is switched off in the database after the catalog was loaded. The server refuses
  // the sale, the typed account stays, and the balance is untouched.
  db.exec("UPDATE tTradeKind SET IsActive = 0 WHERE MainID = 11");
  s.boxes->clear();
  FillQq(s, "12345678", "2");
  ASSERT_TRUE(s.press("btnQQ"));
  EXPECT_EQ(s.boxes->texts(), QStringList{"该缴费项目未启用，请与服务商联系！"});
  EXPECT_EQ(s.boxes->captions(), QStringList{"充值失败"});
  EXPECT_EQ(s.line("edtQQAccount")->text(), "12345678");
  EXPECT_EQ(db.integer("SELECT ZHJEFen FROM tJMYH WHERE YYZH = '8001'"), balance);
}

TEST(QqPage, TheNicknameComesFromTheProfilePageAndAnUnreachableHostGivesNone) {
  PaymentSetup s;
  ASSERT_TRUE(s.loggedIn) << s.server.log();
  s.openPayment(false);
  s.page("TabSheet6");
  // Only the query uin=12345678 gets a callback body with a nickname; any other query gets an
  // empty body.
  testsupport::LoopbackHttpServer web([](const testsupport::HttpRequest& rq) {
    testsupport::HttpResponse reply;
    reply.contentType = "text/html; charset=utf-8";
    reply.body = rq.query == "uin=12345678" ? R"(_Callback({"uin":12345678,"nickname":"小企鹅","avatar":""});)" : "";
    return reply;
  });
  std::string down;
  {
    // This server is destroyed at the end of the block, so its URL is no longer served and stands
    // for the unreachable host.
    testsupport::LoopbackHttpServer closed([](const testsupport::HttpRequest&) { return testsupport::HttpResponse{}; });
    down = closed.url();
  }
  auto* find = s.in<QPushButton>("btnQQFind");
  for (const auto& [url, nickname] : {std::pair{web.url(), "小企鹅"}, std::pair{down, ""}}) {
    // Each pass installs a fresh TGetCusInfo worker, pointed at one URL, in State().workers.
    QPointer<TGetCusInfo> worker = new TGetCusInfo(State(), {5, url, 5});
    State().workers.getCusInfo = worker;
    // An account of spaces is no account to look up.
    s.line("edtQQAccount")->setText("   ");
    find->click();
    // A blank account starts no look-up, so the button stays enabled.
    EXPECT_TRUE(find->isEnabled());
    s.line("edtQQAccount")->setText(" 12345678 ");
    s.line("edtqq")->setText("旧昵称");
    find->click();
    EXPECT_FALSE(find->isEnabled());
    // The old nickname is cleared as soon as the look-up starts, so a failed look-up leaves the
    // box empty rather than stale.
    EXPECT_TRUE(s.line("edtqq")->text().isEmpty());
    EXPECT_TRUE(WaitUntil([&] { return find->isEnabled(); }, 10000)) << url;
    EXPECT_EQ(s.line("edtqq")->text().toStdString(), nickname) << url;
    // The worker is stopped, and its QPointer is waited on until it becomes null before the next
    // pass installs another, so the passes do not overlap.
    worker->terminateWorker();
    ASSERT_TRUE(WaitUntil([&] { return worker.isNull(); }));
  }
}

}  // namespace
}  // namespace marlo
