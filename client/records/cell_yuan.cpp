/*
 * Reads a yuan amount from the current row, whatever variant the cell holds. Integers are whole
 * yuan, doubles go through YuanFromCell, Currency is scaled to fen and text goes through
 * ParseYuan. Any other variant, NULL included, gives nothing.
 */
#include "client/records/cell_yuan.h"

#include "common/dataset.h"

namespace marlo {

std::optional<Money> CellYuan(const DataSet& rows, const char* field) {
  const Value& v = rows.value(field);
  if (const auto* whole = std::get_if<std::int64_t>(&v)) return Money::FromYuan(*whole);
  if (const auto* number = std::get_if<double>(&v)) return YuanFromCell(*number);
  if (const auto* currency = std::get_if<Currency>(&v)) {
    constexpr std::int64_t kUnitsPerFen = Currency::kScale / 100;
    // A Currency value holding a fraction of a fen is refused, not rounded.
    if (currency->units % kUnitsPerFen != 0) return std::nullopt;
    return Money::FromFen(currency->units / kUnitsPerFen);
  }
  if (const auto* text = std::get_if<std::string>(&v)) return ParseYuan(*text, nullptr, true);
  return std::nullopt;
}

}  // namespace marlo
