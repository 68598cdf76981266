#include "client/platform/grid/cell_money.h"

#include "common/dataset.h"

namespace marlo {
namespace {

// At the ten-thousandths scale this is 100 units per fen.
constexpr std::int64_t kUnitsPerFen = Currency::kScale / 100;
constexpr std::int64_t kLargestYuan = 1'000'000'000'000;  // as ParseYuan reads at most

}  // namespace

// Converts DataSet cells to Money and back. MoneyOfCell accepts double, string, whole-number and
// Currency cells and gives nothing for any other kind. CellOfMoney stores fen times kUnitsPerFen
// in a Currency cell.
std::optional<Money> MoneyOfCell(const Value& cell) {
  // A Float cell is read as the decimal it shows, never multiplied by 100.
  if (const auto* d = std::get_if<double>(&cell)) return YuanFromCell(*d);
  if (const auto* s = std::get_if<std::string>(&cell)) return ParseYuan(*s, nullptr, true);
  // Whole-number cells count as yuan, with the limit excluded at both ends.
  if (const auto* i = std::get_if<std::int64_t>(&cell); i && *i > -kLargestYuan && *i < kLargestYuan)
    return Money::FromYuan(*i);
  // 12300 units give 123 fen; 12345 units give nothing, because 45 is not a whole fen.
  if (const auto* c = std::get_if<Currency>(&cell); c && c->units % kUnitsPerFen == 0)
    return Money::FromFen(c->units / kUnitsPerFen);
  return std::nullopt;
}

std::optional<Money> MoneyOfField(const DataSet& data, const char* field) {
  const int index = data.fieldIndex(field);
  if (index < 0 || !data.active() || data.recNo() < 0) return std::nullopt;
  return MoneyOfCell(data.cell(data.recNo(), index));
}

Value CellOfMoney(Money amount) { return Value{Currency{amount.fen() * kUnitsPerFen}}; }

}  // namespace marlo
