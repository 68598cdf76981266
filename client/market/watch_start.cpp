/*
 * Checks the fields the marketplace window needs before it starts its worker, and describes the
 * grid of delivery records. CheckWatchStart returns either the interval in milliseconds or a
 * refusal that names the box to focus. TradeOrderColumns gives each column its value list and
 * footer, and TradeOrderColour gives the rule for painting rows.
 */
#include "client/market/watch_start.h"

#include <climits>

#include "common/dataset.h"

namespace marlo {

// The order of the checks decides which message is shown: an empty interval comes before empty
// keywords, and only then is the number parsed. Example: " 5 " with keywords gives 5000, and "abc"
// gives the positive-integer refusal.
std::variant<int, WatchRefusal> CheckWatchStart(const QString& intervalSeconds, const QString& keywords) {
  const QString interval = intervalSeconds.trimmed();
  if (interval.isEmpty()) return WatchRefusal{QStringLiteral("请输入自动检测时间间隔"), QStringLiteral("edtTBJGTime")};
  if (keywords.trimmed().isEmpty())
    return WatchRefusal{QStringLiteral("请输入自动发货关键字"), QStringLiteral("edtTBKeyWord")};
  bool ok = false;
  const int seconds = interval.toInt(&ok);
  // The upper bound keeps seconds * 1000 within int. Zero and negative numbers get the same
  // refusal as text that is not a number.
  if (!ok || seconds <= 0 || seconds > INT_MAX / 1000)
    return WatchRefusal{QStringLiteral("自动检测时间间隔必须是正整数"), QStringLiteral("edtTBJGTime")};
  return seconds * 1000;
}

// Footers: the account column shows a fixed label, MZ sums the page's amounts, and JFRQ counts its
// rows.
std::vector<GridColumn> TradeOrderColumns() {
  GridColumn account = MakeGridColumn("PayAccount", "交易账号", 110);
  account.footer = GridFooter::Text;
  account.footerFormat = QStringLiteral("本页合计：");
  GridColumn mz = MakeGridColumn("MZ", "面值", 70);
  mz.displayFormat = QStringLiteral("0.00");
  mz.alignment = Qt::AlignRight | Qt::AlignVCenter;
  mz.footer = GridFooter::Sum;
  mz.footerFormat = QStringLiteral("0.00");
  GridColumn date = MakeGridColumn("JFRQ", "提交日期", 150);
  date.footer = GridFooter::Count;
  date.footerFormat = QStringLiteral("本页记录：0");
  return {MakeGridColumn("QD", "网店", 60, {{0, 0, QStringLiteral("淘宝")}, {1, 1, QStringLiteral("拍拍")}, {2, 2, QStringLiteral("有啊")}}),
          MakeGridColumn("OrderID", "订单号", 140),
          account,
          mz,
          MakeGridColumn("Type", "提交状态", 80,
                 {{-1, -1, QStringLiteral("缴费失败")}, {0, 0, QStringLiteral("处理中")}, {1, 1, QStringLiteral("已提交")},
                  {2, 2, QStringLiteral("提交失败")}, {3, 3, QStringLiteral("已处理")}, {4, 6, QStringLiteral("缴费成功")}}),
          date,
          MakeGridColumn("QuitOrSlow", "快/慢", 60, {{0, 0, QStringLiteral("快充")}, {1, 1, QStringLiteral("慢充")}}),
          MakeGridColumn("Memo", "备注", 240)};
}

GridRowColour TradeOrderColour() {
  return [](const DataSet& data, int row) -> std::optional<QColor> {
    // Type is looked up by name on each call, so a data set without it, or a cell that is not an
    // integer, gets no colour instead of failing.
    const int field = data.fieldIndex("Type");
    if (field < 0) return std::nullopt;
    const auto* type = std::get_if<std::int64_t>(&data.cell(row, field));
    if (type == nullptr || *type != 2) return std::nullopt;
    return QColor(0xFB, 0x83, 0x33);  // 3376123 as the platform's BGR value
  };
}

}  // namespace marlo
