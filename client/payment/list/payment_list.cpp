/*
 * Builds the payment grid's columns, puts a top-up that went through at the head of the shared
 * today list, and reloads that list from the server. AddSaleToList writes the new row while
 * holding the list's busy flag, then sorts outside the guard. RefreshPaymentList fills the data
 * module's adqDRJF and sorts it the same way. On both paths the newest payment date comes first.
 */
#include "client/payment/list/payment_list.h"

#include "client/core/data/busy_flag.h"
#include "client/core/data/pub_data.h"
#include "common/datetime.h"
#include "common/money.h"
#include "common/text.h"
#include "tessin/tessin.h"

namespace marlo {
namespace {

// Both the added row and a fresh load are sorted by payment date, newest first.
constexpr char kListOrder[] = "JFRQ DESC";
constexpr int kTodayCommand = 176;
// The fetch result that means the server found no rows gets its own message. Any other non-zero
// result reads as a network failure.
constexpr int kNoRows = 5;

// The list's amount columns hold yuan as Float (the template's types).
Value Yuan(int64_t fen) { return Value{Money::FromFen(fen).yuan()}; }

}  // namespace

std::vector<GridColumn> PaymentListColumns() {
  const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
  GridColumn number{QStringLiteral("AddTelNum"), QStringLiteral("手机号码")};
  number.footer = GridFooter::Text;
  number.footerFormat = QStringLiteral("本页合计：");
  GridColumn amount{QStringLiteral("JFJE"), QStringLiteral("金额"), QStringLiteral("0.00"), right};
  amount.footer = GridFooter::Sum;
  amount.footerFormat = QStringLiteral("0.00");
  GridColumn fee{QStringLiteral("SXF"), QStringLiteral("手续费"), QStringLiteral("0.00"), right, false};
  fee.footer = GridFooter::Sum;
  fee.footerFormat = QStringLiteral("0.00");
  GridColumn date{QStringLiteral("JFRQ"), QStringLiteral("缴费日期")};
  date.footer = GridFooter::Count;
  date.footerFormat = QStringLiteral("本页记录：0");
  date.width = 150;
  GridColumn state{QStringLiteral("Type"), QStringLiteral("缴费确认")};
  // Type ranges map to state text: -1 failed, 0 waiting, 1 to 3 in progress, 4 to 6 done. A row
  // added here starts at 0.
  state.keyList = {{-1, -1, QStringLiteral("缴费失败")},
                   {0, 0, QStringLiteral("等待处理")},
                   {1, 3, QStringLiteral("正在缴费")},
                   {4, 6, QStringLiteral("缴费成功")}};
  return {number,
          amount,
          fee,
          {QStringLiteral("ZHYE"), QStringLiteral("账户余额"), QStringLiteral("0.00"), right},
          {QStringLiteral("CusName"), QStringLiteral("客户姓名")},
          {QStringLiteral("CusTelYE"), QStringLiteral("客户余额"), {}, right},
          date,
          state,
          {QStringLiteral("TypeName"), QStringLiteral("流水类型")}};
}

void AddSaleToList(DataSet& list, const AddMoneyRequest& request, const AddMoneyReply& reply) {
  {
    // The busy flag is held for the whole insert so the check worker never meets a half-written
    // row.
    BusyFlagGuard hold(list.tag());
    // A closed list takes no row, and the return also skips the sort below.
    if (!list.active()) return;
    list.first();
    list.insert();
    list.setValue("AddTelNum", Value{Trim(GetText(request.target))});
    // The amount is stored negated: a 5000 fen top-up shows as -50.00. It is widened to 64 bits
    // before the minus.
    list.setValue("JFJE", Yuan(-int64_t{request.amount}));
    list.setValue("ZHYE", Yuan(reply.balance));
    list.setValue("JFRQ", Value{DateTime::now()});
    list.setValue("Type", Value{int64_t{0}});
    list.setValue("TypeName", Value{std::string("正常")});
    list.setValue("TrjnType", Value{int64_t{0}});
    list.setValue("CusName", Value{Trim(GetText(request.detail1))});
    list.setValue("CusTelYE", Yuan(request.customerBalance));
    list.setValue("tYYS_MainID", Value{int64_t{reply.recordId}});
    list.post();
  }
  // The new row carries the current time, so the date sort puts it first.
  list.sort(kListOrder);
}

QString RefreshPaymentList(TdmPubData& data, int32_t accountId) {
  // Asks for page 1 with an empty condition under today's command code, straight into adqDRJF.
  const int rc = GetJFRecord(accountId, 1, "", &data.adqDRJF, kTodayCommand, true, false);
  if (rc == 0) {
    data.adqDRJF.sort(kListOrder);
    return {};
  }
  // Any non-zero result, including no rows, goes through the data module's reloadDrjf before the
  // message is picked.
  data.reloadDrjf();
  return rc == kNoRows ? QStringLiteral("暂无纪录，请稍后查询！") : QStringLiteral("查询失败，请检查网络连接！");
}

}  // namespace marlo
