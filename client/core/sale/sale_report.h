// How a sale's result is told to the operator, for every kind of sale the
// counter makes: one row per kind of sale (its caption, the statuses it
// knows, its own texts) over one table of the status texts all sales share.
//
// Adding a kind of sale: add its SaleMember, its row in sale_report.cpp, and
// its row in the test of this table. Nothing else here changes.
#pragma once

#include <QString>

#include <map>
#include <optional>
#include <vector>

namespace marlo {

enum class SaleMember {
  QuickTopUpMain,      // the main window's "充 值"
  QuickTopUpProvince,  // the main window's two province buttons
  PhoneTopUp,
  BillItem,
  RechargeCard,
  GameCard,
  QQService,
  NumberCard,
  Bid,
  Business,
  BatchTopUp,
  Goods,
};

// What reply status 8 says for a kind of sale.
enum class RepeatText {
  None,      // no text of its own: the default text
  Minutes,   // "同一号码在 n 分钟内不能重复充值！"
  NoRepeat,  // "不能重复充值！"
};

struct SaleReportRow {
  SaleMember member;
  QString caption;         // of the status texts and of the other return codes
  QString defaultCaption;  // of the default text; empty: caption
  // Statuses whose text comes from the common table.
  std::vector<int> statuses;
  RepeatText repeat = RepeatText::Minutes;
  // The text of a status no other rule covers: {n} the status, {m} the
  // server's message.
  QString defaultText;
  QString sentNoReplyText;  // return code 7, caption "系统提示"
  QString noConnectionText; // return code 4, caption "系统提示"; empty: as other codes
  QString otherCodeText;    // any other return code: {r} the code
  // Texts of this kind of sale that replace the common ones.
  std::map<int, QString> ownTexts;
  // On status 0: the balance pane and the day's totals are updated, and the
  // completion message shown (empty: none).
  bool updatesPane = true;
  QString doneText;
};

const std::vector<SaleReportRow>& SaleReportRows();
const SaleReportRow& ReportRowOf(SaleMember member);

// The text all sales share for a status; empty when there is none.
QString CommonStatusText(int status);

struct SaleMessage {
  QString text;
  QString caption;
};

// The result of one call: the export's return code first, then the reply's
// status. Nothing for a sale that went through.
struct SaleResult {
  int returnCode = 0;
  int status = 0;
  int value = 0;  // reply offset 4
  QString serverMessage;
};
std::optional<SaleMessage> SaleReportMessage(const SaleReportRow& row, const SaleResult& result);

}  // namespace marlo
