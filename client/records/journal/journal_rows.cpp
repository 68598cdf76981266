/*
 * Turns local journal entries into rows for the journal grid. kStates fixes two things: the order
 * of the filter choices, after "全部" at index 0, and the labels of the State column. JournalColumns
 * names the columns by field. LoadJournalRows builds a DataSet with those same field names, and
 * JournalRowColour finds State by name. The names therefore have to agree across all three.
 */
#include "client/records/journal/journal_rows.h"

#include <QStringList>

#include "client/core/journal/journal_kinds.h"
#include "client/platform/grid/cell_money.h"
#include "common/dataset.h"

namespace marlo {
namespace {

struct StateName {
  JournalState state;
  const char* name;
};
// The order here sets the combo indexes: index 1 is Sent and index 4 is NotBooked.
constexpr StateName kStates[] = {
    {JournalState::Sent, "已发送"},
    {JournalState::Unknown, "结果未知"},
    {JournalState::Booked, "已成交"},
    {JournalState::NotBooked, "未成交"},
};


// Money columns are 80 wide, show two decimals and are right-aligned.
GridColumn MoneyColumn(const char* field, const char* title) {
  GridColumn c = MakeGridColumn(field, title, 80);
  c.displayFormat = QStringLiteral("0.00");
  c.alignment = Qt::AlignRight | Qt::AlignVCenter;
  return c;
}

// A missing value becomes an empty Value, which shows as NULL and not as 0.
Value Optional(const std::optional<int>& v) {
  if (!v) return {};
  return static_cast<std::int64_t>(*v);
}

}  // namespace

QStringList JournalStateChoices() {
  QStringList choices{QStringLiteral("全部")};
  for (const StateName& s : kStates) choices << QString::fromUtf8(s.name);
  return choices;
}

std::optional<JournalState> JournalStateOfChoice(int index) {
  // Index 0 ("全部") and any index out of range give nullopt, which means no state filter. Index 3,
  // for example, gives kStates[2], which is Booked.
  if (index < 1 || index > static_cast<int>(std::size(kStates))) return std::nullopt;
  return kStates[index - 1].state;
}

std::vector<GridColumn> JournalColumns() {
  std::vector<GridKeyRange> states;
  for (const StateName& s : kStates) {
    // Each state is a range of one key, so only its own value gets its name.
    const auto key = static_cast<long long>(s.state);
    states.push_back({key, key, QString::fromUtf8(s.name)});
  }
  GridColumn sentAt = MakeGridColumn("SentAt", "发送时间", 150);
  sentAt.footer = GridFooter::Count;
  sentAt.footerFormat = QStringLiteral("本页记录：0");
  GridColumn target = MakeGridColumn("Target", "号码/账号", 120);
  target.footer = GridFooter::Text;
  target.footerFormat = QStringLiteral("本页合计：");
  // The page's total adds the sales the server booked only.
  GridColumn booked = MoneyColumn("BookedAmount", "成交金额");
  booked.footer = GridFooter::Sum;
  booked.footerFormat = QStringLiteral("0.00");
  // In CarrierType, -1 reads as failed, 0 as waiting, 1 to 3 as paying and 4 to 6 as succeeded.
  return {sentAt,
          MakeGridColumn("KindName", "交易类型", 90),
          target,
          MoneyColumn("Amount", "金额"),
          booked,
          MakeGridColumn("State", "交易状态", 80, states),
          MakeGridColumn("CarrierType", "缴费确认", 80,
                 {{-1, -1, QStringLiteral("缴费失败")}, {0, 0, QStringLiteral("等待处理")},
                  {1, 3, QStringLiteral("正在缴费")}, {4, 6, QStringLiteral("缴费成功")}}),
          MakeGridColumn("RecordID", "流水号", 80),
          MoneyColumn("Balance", "账户余额"),
          MakeGridColumn("ReturnCode", "返回码", 60),
          MakeGridColumn("Status", "状态码", 60),
          MakeGridColumn("SaleSeq", "交易序号", 80),
          MakeGridColumn("Attempt", "提交次数", 60)};
}

void LoadJournalRows(DataSet& target, const std::vector<JournalEntry>& entries) {
  // The rows are built in a separate set and then swapped in, so the target never holds
  // half-loaded rows. The order of the fields here must match the order of the values passed to
  // appendRow.
  DataSet fresh;
  for (const auto& [name, type] :
       {std::pair{"SentAt", FieldType::DateTime}, {"KindName", FieldType::Text}, {"Target", FieldType::Text},
        {"Amount", FieldType::Currency}, {"BookedAmount", FieldType::Currency}, {"State", FieldType::Integer}, {"CarrierType", FieldType::Integer},
        {"RecordID", FieldType::Integer}, {"Balance", FieldType::Currency}, {"ReturnCode", FieldType::Integer},
        {"Status", FieldType::Integer}, {"SaleSeq", FieldType::Integer}, {"Attempt", FieldType::Integer}})
    fresh.addField(name, type);
  fresh.open();
  for (const JournalEntry& e : entries) {
    // BookedAmount, RecordID and Balance are filled only for booked entries and are NULL
    // otherwise. This is what makes the footer sum count only booked sales.
    const bool booked = e.state == JournalState::Booked;
    Value sentAt;
    // A sentAt that does not parse leaves the cell NULL.
    if (auto when = DateTime::parse(e.sentAt)) sentAt = *when;
    fresh.appendRow({sentAt, JournalKindName(e.kind).toStdString(), e.target, CellOfMoney(e.amount),
                     booked ? CellOfMoney(e.amount) : Value{}, static_cast<std::int64_t>(e.state),
                     Optional(e.carrierType), booked ? Value{static_cast<std::int64_t>(e.recordId)} : Value{},
                     booked ? CellOfMoney(Money::FromFen(e.balance)) : Value{}, Optional(e.returnCode),
                     Optional(e.status),
                     static_cast<std::int64_t>(e.saleSeq), static_cast<std::int64_t>(e.attempt)});
  }
  // The target is closed before the swap. first() then puts its cursor on the first row.
  target.close();
  target.swapContent(fresh);
  target.first();
}

GridRowColour JournalRowColour() {
  return [](const DataSet& data, int row) -> std::optional<QColor> {
    const int field = data.fieldIndex("State");
    if (field < 0) return std::nullopt;
    const auto* state = std::get_if<std::int64_t>(&data.cell(row, field));
    // Only an integer State that is not above Unknown's value is coloured. A NULL or non-integer
    // cell stays plain, and so does every row of a set without a State field.
    if (state == nullptr || *state > static_cast<std::int64_t>(JournalState::Unknown)) return std::nullopt;
    return QColor(0xFF, 0xE0, 0x66);
  };
}

}  // namespace marlo
