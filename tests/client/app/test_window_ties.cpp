// A top-up of a sub-distributor, made in its list window, shows the agent's
// new balance in the main window; the day's sales stay as they were.
#include <QDialog>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include <gtest/gtest.h>

#include "client/app/window_ties.h"
#include "client/platform/grid/data_grid.h"
#include "client/records/record_windows.h"
#include "client/records/subdist/jmyh_form.h"
#include "common/money.h"
#include "main_fixture.h"

namespace marlo {
namespace {

// Types the amount into the amount dialog's box, whatever kind of box it is.
void TypeAmount(QDialog& dialog, const char* yuan) {
  if (auto* spin = dialog.findChild<QDoubleSpinBox*>(QStringLiteral("edtAddMoney")))
    spin->setValue(QString::fromLatin1(yuan).toDouble());
  else if (auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("edtAddMoney")))
    edit->setText(QString::fromLatin1(yuan));
  else
    ADD_FAILURE() << "no amount box";
}

TEST(WindowTies, ASubDistributorTopUpShowsTheAgentsNewBalance) {
  test::MainSetup s;
  ASSERT_TRUE(s.loggedIn) << s.server.log();
  RegisterSubDistributorWindows(Windows());
  TieWindows(Windows());
  s.open();
  s.boxes->yes = [](const QString&) { return true; };
  s.form->OpenActionWindow(QStringLiteral("acXJ"));
  auto* list = qobject_cast<TJMYHForm*>(s.form->singleWindow(QStringLiteral("TJMYHForm")));
  ASSERT_NE(list, nullptr);
  ASSERT_GT(list->list().recordCount(), 0);
  list->grid()->selectRow(0);
  const int count = State().SaleCount;
  const Money amount = State().SaleAmount;

  test::OnModal dialog([](QWidget* w) {
    auto* d = qobject_cast<QDialog*>(w);
    ASSERT_NE(d, nullptr);
    TypeAmount(*d, "100");
    d->findChild<QPushButton*>(QStringLiteral("BitBtn2"))->click();
  });
  list->findChild<QToolButton*>(QStringLiteral("ToolButton5"))->click();
  ASSERT_TRUE(dialog.done());
  ASSERT_EQ(s.boxes->texts(), QStringList{"充值成功"});

  GetJFInfoReply day{};
  ASSERT_EQ(GetJFInfo(State().AccountID, &day), 0);
  EXPECT_EQ(s.edit("edtZHYE")->text().toStdString(), FormatYuan(Money::FromFen(day.balance)));
  EXPECT_EQ(s.find<QLabel>("edtRestmoney")->text().toStdString(),
            "账户余额：" + FormatYuan(Money::FromFen(day.balance)));
  // Money moved, nothing sold.
  EXPECT_EQ(State().SaleCount, count);
  EXPECT_EQ(State().SaleAmount, amount);
  EXPECT_EQ(s.edit("edtJFBS")->text(), QString::number(count));
}

}  // namespace
}  // namespace marlo
