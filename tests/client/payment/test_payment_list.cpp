// Today's list on the top-up page: refreshed from the server, refused while
// another call runs, emptied by a refresh that fails.
#include <gtest/gtest.h>

#include <thread>

#include "payment_fixture.h"
#include "silent_server.h"

namespace marlo {
namespace {

using test::PaymentSetup;
using test::WaitUntil;

TEST(PaymentList, RefreshShowsTheDaysTopUpsAndAFailedOneEmptiesTheList) {
  PaymentSetup s;
  ASSERT_TRUE(s.loggedIn) << s.server.log();
  s.openPayment(false);
  s.loadCatalogs();
  ASSERT_TRUE(s.sellHere(QStringLiteral("13912340008"), QStringLiteral("50")));
  ASSERT_TRUE(s.sellHere(QStringLiteral("13912340009"), QStringLiteral("30")));
  s.data.reloadDrjf();
  ASSERT_EQ(s.list()->model()->rowCount(), 0);
  s.boxes->clear();
  QTest::mouseClick(s.in<QPushButton>("btnRefresh"), Qt::LeftButton);
  EXPECT_TRUE(s.boxes->texts().isEmpty()) << s.boxes->texts().join("|").toStdString();
  // The demo day's top-ups and the two just sold, the latest first.
  const int rows = s.list()->model()->rowCount();
  ASSERT_GE(rows, 2);
  EXPECT_EQ(s.listCell(0, "AddTelNum"), "13912340009");
  EXPECT_EQ(s.listCell(1, "AddTelNum"), "13912340008");
  EXPECT_EQ(s.list()->footerText(6), "本页记录：" + QString::number(rows));
  EXPECT_TRUE(s.list()->footerText(1).startsWith(QLatin1Char('-')));  // a day of sales sums up negative
  EXPECT_TRUE(s.in<QPushButton>("btnRefresh")->isEnabled());

  // The server is gone: the list is emptied, not left as it was.
  test::SilentServer gone;
  gone.close();
  InitAPI("127.0.0.1", gone.port(), 1, gone.port());
  QTest::mouseClick(s.in<QPushButton>("btnRefresh"), Qt::LeftButton);
  EXPECT_EQ(s.boxes->texts(), QStringList{"查询失败，请检查网络连接！"});
  EXPECT_EQ(s.list()->model()->rowCount(), 0);
  EXPECT_TRUE(s.in<QPushButton>("btnRefresh")->isEnabled());
}

TEST(PaymentList, RefreshWaitsWhileAnotherCallIsRunning) {
  PaymentSetup s;
  ASSERT_TRUE(s.loggedIn) << s.server.log();
  s.openPayment(false);
  test::SilentServer silent;
  ASSERT_TRUE(InitAPI("127.0.0.1", silent.port(), 2, silent.port()));
  // Another window's call waits on the main connection.
  std::thread other([] {
    AddMoneyReply reply{};
    AddMoney(AddMoneyRequest{}, &reply, 0, false);
  });
  ASSERT_TRUE(WaitUntil([] { return GetTcpCliState() != 0; }, 3000));
  QTest::mouseClick(s.in<QPushButton>("btnRefresh"), Qt::LeftButton);
  EXPECT_EQ(s.boxes->texts(), QStringList{"有任务在进行中，请稍后刷新！"});
  other.join();
}

}  // namespace
}  // namespace marlo
