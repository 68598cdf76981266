// The message and deposit report windows against topupd: what they refuse,
// what they send, and the two kinds listed in the message record window.
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

#include <set>
#include <tuple>


#include <gtest/gtest.h>

#include "client/core/sale/sale_report.h"
#include "client/records/messages/leave_message.h"
#include "paged_fixture.h"
#include "silent_server.h"

namespace marlo {
namespace {

using test::PagedSetup;

class MessageWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterMessageWindows(Windows());
    // The login happens in PagedSetup's constructor, before this body runs, so a failed login
    // stops every test here and prints the server's log.
    ASSERT_TRUE(s.loggedIn) << s.server.log();
    s.open();
    // Answering yes to every question lets the deposit window's confirmation pass without a
    // person, so its submit goes on to the server.
    s.boxes->yes = [](const QString&) { return true; };
  }

  // Opens the action's modal window and hands the dialog to fn while it is shown. A dialog still
  // visible after fn is rejected, so the modal wait inside OpenActionWindow ends. The result says
  // whether the hook ran to its end, and callers assert on it.
  bool inModal(const char* action, const std::function<void(QDialog&)>& fn) {
    test::OnModal modal([&](QWidget* w) {
      auto* d = qobject_cast<QDialog*>(w);
      ASSERT_NE(d, nullptr);
      fn(*d);
      if (d->isVisible()) d->reject();
    });
    s.form->OpenActionWindow(QLatin1String(action));
    return modal.done();
  }
  // Both windows keep their text in the same box name, so one helper serves both.
  static void memo(QDialog& d, const QString& text) {
    PagedSetup::in<QPlainTextEdit>(&d, "moLeave")->setPlainText(text);
  }

  PagedSetup s;
};

TEST_F(MessageWindows, AMessageAndADepositReportAreListedWithTheirKinds) {
  ASSERT_TRUE(inModal("acLeaveMes", [&](QDialog& d) {
    EXPECT_EQ(d.objectName(), QStringLiteral("TLeaveMesForm"));
    // Spaces alone are refused with a single box, so the window checks the text after trimming.
    memo(d, QStringLiteral("   "));
    PagedSetup::click(&d, "BitBtn1");
    EXPECT_EQ(s.boxes->texts(), QStringList{QStringLiteral("请输入留言内容")});
    // The outer spaces are dropped on sending, while the quote is kept as typed, as the record
    // check at the end shows.
    memo(d, QStringLiteral("  请开通'宽带'业务  "));
    PagedSetup::click(&d, "BitBtn1");
    EXPECT_FALSE(d.isVisible());
  }));
  // The first box was the refusal of the blank text; the second is the completion notice.
  EXPECT_EQ(s.boxes->texts().value(1), QStringLiteral("提交完成"));

  s.boxes->clear();
  QString bank;
  ASSERT_TRUE(inModal("acYCKDJ", [&](QDialog& d) {
    auto* banks = PagedSetup::in<QComboBox>(&d, "cmbBank");
    ASSERT_GT(banks->count(), 0);  // the server's tBank, not the fifteen design-time entries
    // No bank is chosen at first. The first press is refused for the bank, and the second (bank
    // set, amount empty) for the amount.
    EXPECT_EQ(banks->currentIndex(), -1);
    PagedSetup::click(&d, "BitBtn1");
    banks->setCurrentIndex(banks->count() - 1);
    bank = banks->currentText();
    PagedSetup::click(&d, "BitBtn1");
    // The leading space of the amount is kept, and it shows in the stored title after the bank
    // name and label.
    PagedSetup::in<QLineEdit>(&d, "edtMQFJE")->setText(QStringLiteral(" 500"));
    memo(d, QStringLiteral("网银转账"));
    PagedSetup::click(&d, "BitBtn1");
    EXPECT_FALSE(d.isVisible());
  }));
  // The yes/no question comes before the submit and is answered yes by the fixture.
  EXPECT_EQ(s.boxes->texts(), (QStringList{QStringLiteral("请选择存入银行！"), QStringLiteral("请输入预存金额！"),
                                           QStringLiteral("是否提交此预存信息？"), QStringLiteral("提交完成")}));

  TRecordForm* records = s.openRecords("acLeaveMesRec", "TLeaveMesRecordForm");
  ASSERT_NE(records, nullptr);
  PagedSetup::query(records, 1);
  DataSet& rows = records->records();
  // The demo history holds messages of its own.
  std::set<std::tuple<int, QString, QString>> listed;
  // The demo history adds rows of its own, so the check looks for the two new rows in a set rather
  // than by position.
  for (rows.first(); rows.active() && !rows.eof(); rows.next())
    listed.insert({static_cast<int>(rows.asInt("MesType")), QString::fromStdString(rows.asString("MesTitle")),
                   QString::fromStdString(rows.asString("LeaveMes"))});
  // Kind 0 is the plain message, with a fixed title and the trimmed text. Kind 1 is the deposit
  // report, titled by bank and amount.
  EXPECT_TRUE(listed.count({0, QStringLiteral("留言"), QStringLiteral("请开通'宽带'业务")}));
  EXPECT_TRUE(listed.count({1, bank + QStringLiteral("  预存： 500"), QStringLiteral("网银转账")}));
  EXPECT_EQ(records->grid()->cellText(0, 0).isEmpty(), false);
}

// The library lets window messages run while a message is on its way (here
// to a server that never answers): the send button is off meanwhile, so a
// second click sends nothing, and the window neither closes nor takes Esc.
TEST_F(MessageWindows, ASecondClickDuringTheCallSendsNothing) {
  InitIdAntiFreeze();  // as the program runs once its workers start: windows respond during the wait
  struct Case {
    const char* action;
    QStringList boxes;
  };
  // The message window shows only the sent notice; the deposit window asks its question first.
  const Case cases[] = {
      {"acLeaveMes", {QStringLiteral("命令已发送！")}},
      {"acYCKDJ", {QStringLiteral("是否提交此预存信息？"), QStringLiteral("命令已发送！")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action);
    s.boxes->clear();
    bool offDuringCall = false;
    bool stayedOpen = false;
    ASSERT_TRUE(inModal(c.action, [&](QDialog& d) {
      // findChild is used rather than in<> because only the deposit window has these boxes, and
      // in<> would fail the message case.
      if (auto* banks = d.findChild<QComboBox*>(QStringLiteral("cmbBank"))) banks->setCurrentIndex(0);
      if (auto* amount = d.findChild<QLineEdit*>(QStringLiteral("edtMQFJE"))) amount->setText(QStringLiteral("500"));
      memo(d, QStringLiteral("请回电"));
      test::SilentServer silent;
      // Points the library at a server that never answers, so the submit below stays in its call
      // while the timer acts.
      ASSERT_TRUE(InitAPI("127.0.0.1", silent.port(), 1, silent.port()));
      // The timer fires inside the blocked submit, since the library runs window messages
      // meanwhile. It records the button state, then tries to press again by mouse and by code,
      // Esc and close.
      QTimer::singleShot(100, &d, [&] {
        auto* send = PagedSetup::in<QPushButton>(&d, "BitBtn1");
        offDuringCall = !send->isEnabled();
        QTest::mouseClick(send, Qt::LeftButton);
        send->click();
        QTest::keyClick(&d, Qt::Key_Escape);
        d.close();
        stayedOpen = d.isVisible();
      });
      PagedSetup::click(&d, "BitBtn1");
      EXPECT_TRUE(d.isVisible());  // only the server's taking it closes the window
    }));
    EXPECT_TRUE(offDuringCall);
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(s.boxes->texts(), c.boxes);
    // Back to the real server for the next window.
    ASSERT_TRUE(InitAPI("127.0.0.1", s.server.mainPort(), 3, s.server.messagePort()));
    uint8_t rc = 0xFF;
    ASSERT_EQ(test::LogIn("8001", test::kPassword, &rc).result, 0);
  }
}

// Texts that do not fit their fields are refused whole, never cut.
TEST(LeaveMessageRequest, RefusesWhatDoesNotFitItsField) {
  LeaveMessageError error = LeaveMessageError::None;
  // The bank, two spaces, the fixed label and the amount as typed become the title; the content
  // loses its outer spaces.
  const auto ok = BuildLeaveMessage(9, LeaveMessageType::DepositReport, DepositTitle("工商银行", " 500"),
                                    QStringLiteral(" 备注 "), &error);
  ASSERT_TRUE(ok);
  EXPECT_EQ(ok->type, 1);
  EXPECT_EQ(GetText(ok->title), "工商银行  预存： 500");
  EXPECT_EQ(GetText(ok->content), "备注");
  struct Case {
    QString title, content;
    LeaveMessageError error;
  };
  // Fifty bank characters alone overflow the title. Two hundred two-byte characters make 400 bytes
  // of content. A character the encoding cannot hold is reported as unreadable, separately for
  // title and content.
  const Case cases[] = {
      {DepositTitle(QString(50, QChar(0x884C)), QStringLiteral("12345678901234567890")), {},
       LeaveMessageError::TitleTooLong},
      {MessageTitle(), QString(200, QChar(0x5B57)), LeaveMessageError::ContentTooLong},  // 400 bytes
      {MessageTitle(), QStringLiteral("😀"), LeaveMessageError::ContentUnreadable},
      {DepositTitle("银行", QStringLiteral("😀")), {}, LeaveMessageError::TitleUnreadable},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(BuildLeaveMessage(9, LeaveMessageType::Message, c.title, c.content, &error));
    EXPECT_EQ(error, c.error) << c.title.toStdString();
  }
  // 127 two-byte characters (254 bytes) are accepted, so the content limit lies between 254 and
  // 400 bytes.
  EXPECT_TRUE(BuildLeaveMessage(9, LeaveMessageType::Message, MessageTitle(), QString(127, QChar(0x5B57)), &error));
}

TEST(LeaveMessageRequest, ResultTexts) {
  struct Case {
    int returnCode, status, value;
    const char* text;
    const char* caption;
  };
  // Return code 7 gives the sent notice; other nonzero codes are printed. With code 0 the status
  // picks the text: status 8 puts value in as minutes, and unknown statuses are printed.
  const Case cases[] = {
      {7, 0, 0, "命令已发送！", "系统提示"},       {3, 0, 0, "提交失败: 3", "充值失败"},
      {0, 8, 5, "同一号码在 5 分钟内不能重复充值！", "充值失败"}, {0, 20, 0, "该缴费项目未启用，请与服务商联系！", "充值失败"},
      {0, 44, 0, "提交失败！44", "充值失败"},
  };
  const SaleReportRow& row = LeaveMessageReportRow();
  // An empty reply yields no message; success is shown through the row's doneText instead.
  EXPECT_FALSE(SaleReportMessage(row, {}));
  EXPECT_EQ(row.doneText, QStringLiteral("提交完成"));
  for (const Case& c : cases) {
    const auto m = SaleReportMessage(row, {c.returnCode, c.status, c.value, {}});
    ASSERT_TRUE(m);
    EXPECT_EQ(m->text, QString::fromUtf8(c.text));
    EXPECT_EQ(m->caption, QString::fromUtf8(c.caption));
  }
}

}  // namespace
}  // namespace marlo
