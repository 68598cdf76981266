/*
 * Decides what the operator is told about a sale's result. It uses a table with one row per
 * SaleMember, built once, together with the common status texts. SaleReportMessage applies its
 * rules in a fixed order: return code 7, then code 4 when the row has its own text, then any other
 * nonzero code, then status 0 (nothing to say), the row's own texts, the common statuses, status 8
 * by the row's repeat rule, and finally the default text.
 */
#include "client/core/sale/sale_report.h"

#include <algorithm>

namespace marlo {
namespace {

const QString kSystemCaption = QStringLiteral("系统提示");
const QString kFailed = QStringLiteral("充值失败");
// The five statuses every sale but the bid knows.
const std::vector<int> kUsual = {2, 3, 6, 7, 10};

// For example, UsualAnd({30}) gives {2, 3, 6, 7, 10, 30}.
std::vector<int> UsualAnd(std::initializer_list<int> own) {
  std::vector<int> all = kUsual;
  all.insert(all.end(), own);
  return all;
}

const QString kSentTopUp = QStringLiteral("命令已发送，请查看交易流水是否有缴费成功！");
const QString kSentOther = QStringLiteral("命令已发送，请查看交易流水是否成功！");
const QString kDone = QStringLiteral("提交完成");

std::vector<SaleReportRow> MakeRows() {
  using M = SaleMember;
  using R = RepeatText;
  const QString failedCode = QStringLiteral("失败: {r}");
  const QString topUpCode = QStringLiteral("充值失败: {r}");
  // Each row lists, in order: member, caption, defaultCaption, statuses, repeat, defaultText,
  // sentNoReplyText, noConnectionText, otherCodeText, ownTexts, updatesPane and doneText.
  // QuickTopUpMain's own text for status 2 replaces the common one, because own texts are checked
  // first. PhoneTopUp is the only row with a code-4 text. Bid knows only statuses 2 and 3 and has
  // no repeat text, so its status 8 falls through to the default text.
  return {
      {M::QuickTopUpMain, kFailed, {}, UsualAnd({30}), R::Minutes, QStringLiteral("充值失败！{n}"), kSentTopUp, {},
       topUpCode, {{2, QStringLiteral("系统维护，请留意公告！")}}, true, {}},
      {M::QuickTopUpProvince, kFailed, {}, UsualAnd({30}), R::Minutes, QStringLiteral("充值失败！{n}"), kSentTopUp,
       {}, topUpCode, {}, true, {}},
      {M::PhoneTopUp, kFailed, {}, UsualAnd({30}), R::NoRepeat, QStringLiteral("充值失败:{m}"), kSentTopUp,
       QStringLiteral("网络连接错误！"), topUpCode, {}, true, {}},
      {M::BillItem, kFailed, {}, UsualAnd({20}), R::Minutes, QStringLiteral("充值失败{n}:{m}"), kSentOther, {},
       failedCode, {}, true, kDone},
      {M::RechargeCard, kSystemCaption, kFailed, UsualAnd({20, 31}), R::Minutes, QStringLiteral("充值失败{n}:{m}"),
       QStringLiteral("命令已发送，请查看该交易流水是否成功！"), {}, failedCode, {}, true, QStringLiteral("购买完成")},
      {M::GameCard, kSystemCaption, kFailed, UsualAnd({20, 31}), R::Minutes, QStringLiteral("充值失败{n}:{m}"),
       QStringLiteral("命令已发送，请查看该交易流水是否成功！"), {}, failedCode, {}, true, QStringLiteral("购买完成")},
      {M::QQService, kFailed, {}, UsualAnd({20}), R::Minutes, QStringLiteral("充值失败{n}:{m}"), kSentOther, {},
       failedCode, {}, true, kDone},
      {M::NumberCard, kFailed, {}, UsualAnd({20, 21, 22}), R::Minutes, QStringLiteral("失败！{n}"),
       QStringLiteral("命令已发送，请查看交易流水是否有成功！"), {}, failedCode, {}, true, kDone},
      {M::Bid, kFailed, {}, {2, 3}, R::None, QStringLiteral("失败！{n}"), kSentOther, {}, failedCode, {}, false, kDone},
      {M::Business, kFailed, {}, UsualAnd({20}), R::Minutes, QStringLiteral("失败！{n}"), kSentOther, {}, failedCode,
       {}, true, QStringLiteral("提交成功")},
      // The batch writes its texts into the sheet's row: no caption.
      {M::BatchTopUp, {}, {}, UsualAnd({30}), R::NoRepeat, QStringLiteral("充值失败！{n}"), kSentTopUp, {}, topUpCode,
       {}, true, {}},
      // Goods have no pane of their own; the main window's balance and day
      // totals take the purchase as they take any sale.
      {M::Goods, kFailed, {}, UsualAnd({20}), R::Minutes, QStringLiteral("失败:{m}"), kSentOther, {}, failedCode, {},
       true, kDone},
  };
}

}  // namespace

const std::vector<SaleReportRow>& SaleReportRows() {
  // The static local is built on the first call, and the same vector is returned every time after
  // that.
  static const std::vector<SaleReportRow> rows = MakeRows();
  return rows;
}

const SaleReportRow& ReportRowOf(SaleMember member) {
  for (const SaleReportRow& row : SaleReportRows())
    if (row.member == member) return row;
  return SaleReportRows().front();  // every member has a row: the table's test checks it
}

QString CommonStatusText(int status) {
  static const std::map<int, QString> texts = {
      {2, QStringLiteral("运营商充值账户余额不足！")},
      {3, QStringLiteral("账户余额不足！")},
      {6, QStringLiteral("暂不支持该运营商的缴费！")},
      {7, QStringLiteral("连接该运营商设备失败！")},
      {10, QStringLiteral("该帐号不能在此计算机缴费，请与服务商联系！")},
      {20, QStringLiteral("该缴费项目未启用，请与服务商联系！")},
      {21, QStringLiteral("该号码不存在！")},
      {22, QStringLiteral("该号码已销售！")},
      {30, QStringLiteral("缴费金额不符！")},
      {31, QStringLiteral("该充值卡已销售完毕，请稍后再试！")},
  };
  const auto it = texts.find(status);
  // Returns an empty text for a status that is not in the table.
  return it == texts.end() ? QString() : it->second;
}

std::optional<SaleMessage> SaleReportMessage(const SaleReportRow& row, const SaleResult& result) {
  if (result.returnCode == 7) return SaleMessage{row.sentNoReplyText, kSystemCaption};
  if (result.returnCode == 4 && !row.noConnectionText.isEmpty()) return SaleMessage{row.noConnectionText, kSystemCaption};
  if (result.returnCode != 0) {
    QString text = row.otherCodeText;
    // The copy is needed because replace changes the string in place. For example, code 5 on
    // BillItem gives "失败: 5" under the row's caption.
    return SaleMessage{text.replace(QLatin1String("{r}"), QString::number(result.returnCode)), row.caption};
  }
  const int status = result.status;
  if (status == 0) return std::nullopt;
  if (const auto own = row.ownTexts.find(status); own != row.ownTexts.end()) return SaleMessage{own->second, row.caption};
  if (std::find(row.statuses.begin(), row.statuses.end(), status) != row.statuses.end())
    return SaleMessage{CommonStatusText(status), row.caption};
  // The reply's value is the number of minutes, so a value of 10 puts 10 into the text.
  if (status == 8 && row.repeat == RepeatText::Minutes)
    return SaleMessage{QStringLiteral("同一号码在 %1 分钟内不能重复充值！").arg(result.value), row.caption};
  if (status == 8 && row.repeat == RepeatText::NoRepeat) return SaleMessage{QStringLiteral("不能重复充值！"), row.caption};
  QString text = row.defaultText;
  // {n} is replaced before {m}. For example, status 9 on GameCard gives "充值失败9:" followed by the
  // server's message.
  text.replace(QLatin1String("{n}"), QString::number(status)).replace(QLatin1String("{m}"), result.serverMessage);
  // RechargeCard and GameCard show their default text under kFailed, while their other texts use
  // the system caption.
  return SaleMessage{text, row.defaultCaption.isEmpty() ? row.caption : row.defaultCaption};
}

}  // namespace marlo
