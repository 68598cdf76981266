// The side-service entry windows offscreen against topupd: opened from
// their record windows, checked, submitted, and the row listed there.
#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <map>


#include <gtest/gtest.h>

#include "client/core/data/pub_data.h"
#include "client/core/state/client_state.h"
#include "paged_fixture.h"
#include "silent_server.h"
#include "tessin/tessin.h"

namespace marlo {
namespace {

using Fields = std::map<QString, QVariant>;

// One entry window under test: the action that opens its record window, the record window and
// dialog classes, the caption the dialog must show, the values Fill types by control name, and the
// column and value listed() counts. For the parcel the key is the edtDH text without its
// surrounding spaces, so the row is expected to be stored trimmed.
struct Window {
  const char* action;
  const char* recordClass;
  const char* entryClass;
  const char* caption;
  Fields fields;
  const char* keyColumn;  // the column the test finds its row by
  QString key;
};

// Builds a fresh list on each call. Tests take front() for the parcel and back() for the LED
// window, so the order matters. Single quotes and Chinese text in the values make each submission
// go through quoting and GBK conversion.
std::vector<Window> EntryWindows() {
  return {
      {"acKD", "TKJRecordForm", "TAddKJFom", "快件收揽",
       {{"edtDH", QStringLiteral(" SF'7701 ")}, {"edtSJRXM", QStringLiteral("王小明")}, {"edtSJRDZ", "常州市"},
        {"edtSJRLXDH", "13900000001"}, {"edtJJRXM", "O'Neil"}, {"edtJJRDZ", "南京市"}, {"edtJJRLXDH", "025-1"},
        {"edtFYHJ", 1234.5}, {"moBZ", "易碎"}},
       "DH", QStringLiteral("SF'7701")},
      {"acKDZJ", "TKDZJRecordForm", "TAddKDZJForm", "数据/座机登记",
       {{"edtLXR", QStringLiteral("赵'六")}, {"edtLXDH", "13900000002"}, {"edtZJH", "320401"}, {"cmbAZLX", 1},
        {"cmbYYS", 0}, {"edtDZ", "延陵路1号"}},
       "LXR", QStringLiteral("赵'六")},
      {"acLEDGG", "TLEDGGRecordForm", "TAddLEDForm", "LED广告登记",
       // Within the 1023 bytes in GBK, longer in UTF-8.
       {{"edtLXR", QStringLiteral("钱'七")}, {"edtLXDH", "13900000003"}, {"edtDD", QString(100, QChar(0x573A))},
        {"moFBNR", QString(200, QChar(0x5E7F))}, {"edtZS", 120}, {"edtTS", 3}},
       "LXR", QStringLiteral("钱'七")},
  };
}

// A missing control fails the test but returns only from Fill, so the caller goes on. A widget of
// none of the four types is left untouched. Each value is converted to the type the widget takes,
// e.g. an int becomes a double for a QDoubleSpinBox.
void Fill(QDialog& d, const Fields& fields) {
  for (const auto& [name, value] : fields) {
    QWidget* w = d.findChild<QWidget*>(name);
    ASSERT_NE(w, nullptr) << name.toStdString();
    if (auto* e = qobject_cast<QLineEdit*>(w)) e->setText(value.toString());
    if (auto* m = qobject_cast<QPlainTextEdit*>(w)) m->setPlainText(value.toString());
    if (auto* n = qobject_cast<QDoubleSpinBox*>(w)) n->setValue(value.toDouble());
    if (auto* c = qobject_cast<QComboBox*>(w)) c->setCurrentIndex(value.toInt());
  }
}

// Each test gets its own logged-in session with pages of 100 rows.
class SideEntry : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(s.loggedIn) << s.server.log();
    s.open();
    // The carrier list the network worker loads at start-up.
    const std::string sql = "select * from tYYS where IsActive=" + State().Dialect.trueLit;
    // The query is built with the dialect's true literal, so it runs on whichever database the
    // server uses. A return of 0 is taken as success.
    ASSERT_EQ(OpenAndExec(&dmPubData()->adqYYS, 177, sql.c_str()), 0);
    // Every yes/no question is answered yes unless a test replaces this.
    s.boxes->yes = [](const QString&) { return true; };
  }

  // Opens the window's entry dialog from its record window and runs fn in it.
  bool inEntry(const Window& w, const std::function<void(QDialog&)>& fn) {
    // If the record window does not open, returns false before any handler is installed.
    TRecordForm* records = s.openRecords(w.action, w.recordClass);
    if (records == nullptr) return false;
    // The handler runs on the next modal widget, so fn executes while the entry dialog's exec() is
    // still running inside the click below.
    test::OnModal modal([&](QWidget* widget) {
      auto* d = qobject_cast<QDialog*>(widget);
      ASSERT_NE(d, nullptr);
      fn(*d);
      // Rejecting a dialog fn left open ends its modal loop; otherwise the click would never
      // return.
      if (d->isVisible()) d->reject();
    });
    test::PagedSetup::click(records, "ToolButton4");
    // True only if the handler ran, i.e. a modal dialog actually appeared.
    return modal.done();
  }

  // How many rows of the record window hold key in column.
  int listed(const Window& w) {
    TRecordForm* records = s.openRecords(w.action, w.recordClass);
    // The rows are read from the page this query loads.
    test::PagedSetup::query(records, 1);
    DataSet& rows = records->records();
    int found = 0;
    // active() is tested first, so an unopened data set counts zero instead of being read.
    for (rows.first(); rows.active() && !rows.eof(); rows.next())
      found += QString::fromStdString(rows.asString(w.keyColumn)) == w.key;
    return found;
  }

  // Pages of 100 rows leave room on one page for every row the tests add.
  test::PagedSetup s{std::vector<std::string>{"--page-size", "100"}};
};

TEST_F(SideEntry, EachWindowSubmitsOnceAndItsRowIsListed) {
  for (const Window& w : EntryWindows()) {
    SCOPED_TRACE(w.entryClass);
    // Cleared per window so the expected texts belong to this window only.
    s.boxes->clear();
    bool closed = false;
    ASSERT_TRUE(inEntry(w, [&](QDialog& d) {
      EXPECT_EQ(d.objectName(), QLatin1String(w.entryClass));
      EXPECT_EQ(d.windowTitle(), QString::fromUtf8(w.caption));
      Fill(d, w.fields);
      test::PagedSetup::click(&d, "BitBtn1");
      // Read inside fn because inEntry rejects a still-visible dialog afterwards, which would hide
      // a failed close.
      closed = !d.isVisible();
    }));
    EXPECT_EQ(s.boxes->texts(), (QStringList{QStringLiteral("是否提交此单？"), QStringLiteral("提交完成！")}));
    EXPECT_TRUE(closed);
    // Exactly one matching row shows the dialog sent the row once.
    EXPECT_EQ(listed(w), 1);
  }
}

TEST_F(SideEntry, AMissingFieldOrADeclinedQuestionSendsNothing) {
  const Window parcel = EntryWindows().front();
  Fields missingPhone = parcel.fields;
  missingPhone.erase(QStringLiteral("edtJJRLXDH"));
  ASSERT_TRUE(inEntry(parcel, [&](QDialog& d) {
    // The dialog opens with focus on the first field, the waybill number.
    EXPECT_EQ(d.focusWidget() ? d.focusWidget()->objectName() : QString(), QStringLiteral("edtDH"));
    Fill(d, missingPhone);
    test::PagedSetup::click(&d, "BitBtn1");
    // Only the check message, no question: the checks run before asking to submit.
    EXPECT_EQ(s.boxes->texts(), QStringList{QStringLiteral("请输入寄件人联系电话")});
    // Focus moves to the field that failed, and the dialog stays open for correction.
    EXPECT_EQ(d.focusWidget() ? d.focusWidget()->objectName() : QString(), QStringLiteral("edtJJRLXDH"));
    EXPECT_TRUE(d.isVisible());

    s.boxes->clear();
    // Declines the submit question from here on.
    s.boxes->yes = [](const QString&) { return false; };
    Fill(d, parcel.fields);
    test::PagedSetup::click(&d, "BitBtn1");
    EXPECT_EQ(s.boxes->texts(), QStringList{QStringLiteral("是否提交此单？")});
    EXPECT_TRUE(d.isVisible());
  }));
  // Zero rows: neither the failed check nor the declined question sent anything.
  EXPECT_EQ(listed(parcel), 0);
}

// Each field is within its own limit, but together they come to 900 GBK bytes of text before the
// rest of the statement. The refusal comes before any question and focuses the content box even
// though every field contributed.
TEST_F(SideEntry, AnOverlongAdvertisementIsRefusedBeforeSending) {
  const Window led = EntryWindows().back();
  Fields fields = led.fields;
  fields[QStringLiteral("moFBNR")] = QString(200, QChar(0x5E7F));  // 400 bytes
  fields[QStringLiteral("edtDD")] = QString(100, QChar(0x573A));
  fields[QStringLiteral("edtLXR")] = QString(50, QChar(0x94B1));
  // This control is not in the window's own values, so Fill needs it to exist in the dialog.
  fields[QStringLiteral("edtZDRQ")] = QString(50, QChar(0x4EBA));
  fields[QStringLiteral("edtLXDH")] = QString(50, QChar(0x7535));
  ASSERT_TRUE(inEntry(led, [&](QDialog& d) {
    Fill(d, fields);
    test::PagedSetup::click(&d, "BitBtn1");
    EXPECT_EQ(s.boxes->texts(), QStringList{QStringLiteral("提交内容过长，请缩短发布内容！")});
    EXPECT_EQ(d.focusWidget() ? d.focusWidget()->objectName() : QString(), QStringLiteral("moFBNR"));
  }));
}

TEST_F(SideEntry, NoReplyKeepsTheWindowOpenWithItsFields) {
  const Window parcel = EntryWindows().front();
  ASSERT_TRUE(inEntry(parcel, [&](QDialog& d) {
    test::SilentServer silent;
    // Points the client at a server that never answers, so the submit waits and fails.
    ASSERT_TRUE(InitAPI("127.0.0.1", silent.port(), 1, silent.port()));
    Fill(d, parcel.fields);
    test::PagedSetup::click(&d, "BitBtn1");
    EXPECT_EQ(s.boxes->texts(), (QStringList{QStringLiteral("是否提交此单？"), QStringLiteral("网络连接错误，请重试！")}));
    EXPECT_TRUE(d.isVisible());
    // The text is still untrimmed: trimming applies only to what is sent, not to the dialog.
    EXPECT_EQ(d.findChild<QLineEdit*>(QStringLiteral("edtDH"))->text(), QStringLiteral(" SF'7701 "));
    d.reject();
  }));
}

// A picture for a person to look at: written only when MARLO_SCREENSHOT_DIR names a folder.
TEST_F(SideEntry, Screenshot) {
  const QString folder = qEnvironmentVariable("MARLO_SCREENSHOT_DIR");
  // Skipped rather than failed, so runs without the variable stay green.
  if (folder.isEmpty()) GTEST_SKIP() << "set MARLO_SCREENSHOT_DIR to write the pictures";
  const Window parcel = EntryWindows().front();
  ASSERT_TRUE(inEntry(parcel, [&](QDialog& d) {
    Fill(d, parcel.fields);
    // Lets pending layout and paint events run so the grab shows the filled fields.
    test::Spin(50);
    EXPECT_TRUE(d.grab().save(folder + QStringLiteral("/marlo-TAddKJFom.png")));
  }));
}

}  // namespace
}  // namespace marlo
