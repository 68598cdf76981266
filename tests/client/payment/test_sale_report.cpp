// How every kind of sale tells its result: (sale, return code, status) ->
// text and caption. A new kind of sale adds its rows here.
#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <set>

#include "client/core/sale/sale_report.h"
#include "client/payment/sale/sale_procedure.h"
#include "client/platform/busy_scope.h"

namespace marlo {
namespace {

using M = SaleMember;

TEST(SaleReport, EveryKindOfSaleTellsEachResultItsWay) {
  struct Case {
    M member;
    int rc;
    int status;
    const char* text;     // nullptr: nothing to tell
    const char* caption;
  } cases[] = {
      // The quick top-up of the main window: status 2 differs between its buttons.
      {M::QuickTopUpMain, 0, 2, "系统维护，请留意公告！", "充值失败"},
      {M::QuickTopUpProvince, 0, 2, "运营商充值账户余额不足！", "充值失败"},
      {M::QuickTopUpMain, 0, 8, "同一号码在 5 分钟内不能重复充值！", "充值失败"},
      {M::QuickTopUpMain, 0, 99, "充值失败！99", "充值失败"},
      {M::QuickTopUpMain, 4, 0, "充值失败: 4", "充值失败"},
      {M::QuickTopUpProvince, 7, 0, "命令已发送，请查看交易流水是否有缴费成功！", "系统提示"},
      // Phone top-up.
      {M::PhoneTopUp, 0, 0, nullptr, nullptr},
      {M::PhoneTopUp, 0, 3, "账户余额不足！", "充值失败"},
      {M::PhoneTopUp, 0, 8, "不能重复充值！", "充值失败"},
      {M::PhoneTopUp, 0, 30, "缴费金额不符！", "充值失败"},
      {M::PhoneTopUp, 0, 20, "充值失败:服务器说明", "充值失败"},
      {M::PhoneTopUp, 7, 0, "命令已发送，请查看交易流水是否有缴费成功！", "系统提示"},
      {M::PhoneTopUp, 4, 0, "网络连接错误！", "系统提示"},
      {M::PhoneTopUp, 9, 0, "充值失败: 9", "充值失败"},
      // Bill payment items.
      {M::BillItem, 0, 20, "该缴费项目未启用，请与服务商联系！", "充值失败"},
      {M::BillItem, 0, 8, "同一号码在 5 分钟内不能重复充值！", "充值失败"},
      {M::BillItem, 0, 30, "充值失败30:服务器说明", "充值失败"},
      {M::BillItem, 7, 0, "命令已发送，请查看交易流水是否成功！", "系统提示"},
      {M::BillItem, 4, 0, "失败: 4", "充值失败"},
      // Recharge and game point cards: status texts under "系统提示", the default under "充值失败".
      {M::RechargeCard, 0, 31, "该充值卡已销售完毕，请稍后再试！", "系统提示"},
      {M::RechargeCard, 0, 10, "该帐号不能在此计算机缴费，请与服务商联系！", "系统提示"},
      {M::RechargeCard, 0, 40, "充值失败40:服务器说明", "充值失败"},
      {M::GameCard, 0, 20, "该缴费项目未启用，请与服务商联系！", "系统提示"},
      {M::GameCard, 7, 0, "命令已发送，请查看该交易流水是否成功！", "系统提示"},
      {M::GameCard, 5, 0, "失败: 5", "系统提示"},
      {M::RechargeCard, 0, 8, "同一号码在 5 分钟内不能重复充值！", "系统提示"},
      // QQ services.
      {M::QQService, 0, 6, "暂不支持该运营商的缴费！", "充值失败"},
      {M::QQService, 0, 31, "充值失败31:服务器说明", "充值失败"},
      {M::QQService, 7, 0, "命令已发送，请查看交易流水是否成功！", "系统提示"},
      {M::QQService, 0, 20, "该缴费项目未启用，请与服务商联系！", "充值失败"},
      // Number cards and bids.
      {M::NumberCard, 0, 21, "该号码不存在！", "充值失败"},
      {M::NumberCard, 0, 22, "该号码已销售！", "充值失败"},
      {M::NumberCard, 0, 30, "失败！30", "充值失败"},
      {M::NumberCard, 7, 0, "命令已发送，请查看交易流水是否有成功！", "系统提示"},
      {M::Bid, 0, 3, "账户余额不足！", "充值失败"},
      {M::Bid, 0, 6, "失败！6", "充值失败"},
      {M::Bid, 0, 8, "失败！8", "充值失败"},
      {M::Bid, 6, 0, "失败: 6", "充值失败"},
      // Business handling, batch rows, goods.
      {M::Business, 0, 20, "该缴费项目未启用，请与服务商联系！", "充值失败"},
      {M::Business, 0, 31, "失败！31", "充值失败"},
      {M::Business, 7, 0, "命令已发送，请查看交易流水是否成功！", "系统提示"},
      {M::BatchTopUp, 0, 8, "不能重复充值！", ""},
      {M::BatchTopUp, 0, 11, "充值失败！11", ""},
      {M::BatchTopUp, 8, 0, "充值失败: 8", ""},
      {M::Goods, 0, 8, "同一号码在 5 分钟内不能重复充值！", "充值失败"},
      {M::Goods, 0, 30, "失败:服务器说明", "充值失败"},
      {M::Goods, 7, 0, "命令已发送，请查看交易流水是否成功！", "系统提示"},
  };
  std::set<M> covered;
  for (const Case& c : cases) {
    covered.insert(c.member);
    const std::optional<SaleMessage> message =
        SaleReportMessage(ReportRowOf(c.member), {c.rc, c.status, 5, QStringLiteral("服务器说明")});
    const QString where = QStringLiteral("member %1, code %2, status %3").arg(int(c.member)).arg(c.rc).arg(c.status);
    if (c.text == nullptr) {
      EXPECT_FALSE(message) << where.toStdString();
      continue;
    }
    ASSERT_TRUE(message) << where.toStdString();
    EXPECT_EQ(message->text, QString::fromUtf8(c.text)) << where.toStdString();
    EXPECT_EQ(message->caption, QString::fromUtf8(c.caption)) << where.toStdString();
  }
  // Every kind of sale has its report row, its rows above, and (all but the
  // main window's) its call row.
  for (const SaleReportRow& row : SaleReportRows()) {
    EXPECT_EQ(ReportRowOf(row.member).member, row.member);
    EXPECT_TRUE(covered.count(row.member)) << int(row.member);
    if (row.member != M::QuickTopUpMain && row.member != M::QuickTopUpProvince) {
      EXPECT_EQ(CallRowOf(row.member).member, row.member) << int(row.member);
    }
  }
}

// A window that sells: what the procedure shows in it.
struct WindowHost : SaleHost {
  QWidget* saleWindow() override { return &window; }
  void showBusy(const QString&) override {}
  void hideBusy() override {}
  void showBalance(Money shown) override { balance = shown; }
  void saleDone(const SaleSummary&) override {}
  QWidget window;
  Money balance = Money::FromFen(-1);
};

// While the call runs the window stays: a close is refused and Esc goes nowhere.
bool WindowHeldOpen(QWidget& window) {
  if (!BusyScope::Running(&window)) return false;
  QCloseEvent close;
  QCoreApplication::sendEvent(&window, &close);
  QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QCoreApplication::sendEvent(&window, &esc);
  return !close.isAccepted() && window.isVisible();
}

TEST(SaleProcedure, TheWindowStaysWhileTheCallRunsAndARefusedRequestTellsWhy) {
  WindowHost host;
  host.window.show();
  bool heldOpen = false;
  SaleSteps steps;
  steps.member = M::PhoneTopUp;
  steps.confirm = [] { return PaymentConfirmation{true, QStringLiteral("1234"), false, {}}; };
  steps.submit = [&](const SaleCredentials&) {
    heldOpen = WindowHeldOpen(host.window);
    return SaleReply{{0, 0, 5000, {}}, 123456};
  };
  EXPECT_TRUE(RunSale(host, steps));
  EXPECT_TRUE(heldOpen);
  EXPECT_FALSE(BusyScope::Running(&host.window));
  EXPECT_EQ(host.balance, Money::FromFen(123456));

  // The same in a run of many; a request that could not be built tells why
  // and changes nothing.
  heldOpen = false;
  host.balance = Money::FromFen(-1);
  EXPECT_EQ(SubmitWithoutDialogs(host, M::BatchTopUp,
                                 [&] {
                                   heldOpen = WindowHeldOpen(host.window);
                                   return RefusedSale(QStringLiteral("手机号码含有无法识别的字符！"));
                                 }),
            QStringLiteral("手机号码含有无法识别的字符！"));
  EXPECT_TRUE(heldOpen);
  EXPECT_EQ(host.balance, Money::FromFen(-1));
  EXPECT_TRUE(host.window.close()) << "free again once the call is over";
}

TEST(SaleReport, AfterASaleTheBalancePaneWarnsAtThreeHundredYuanAndBelow) {
  const BalancePane low = BalancePaneText(Money::FromFen(30000));
  EXPECT_EQ(low.text, "账户余额：￥300.00 , 账户余额低于￥300元，请注意及时充值，以免影响正常缴费！");
  EXPECT_TRUE(low.low);
  const BalancePane enough = BalancePaneText(Money::FromFen(30001));
  EXPECT_EQ(enough.text, "账户余额：￥300.01");
  EXPECT_FALSE(enough.low);
  EXPECT_TRUE(BalancePaneText(Money::FromFen(-5)).low);
  EXPECT_EQ(BalancePaneText(Money::FromFen(-5)).text.left(11), "账户余额：￥-0.05");
}

}  // namespace
}  // namespace marlo
