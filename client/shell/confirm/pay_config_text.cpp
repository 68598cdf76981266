/*
 * Turns the confirmation dialog's phone number and amount into display text.
 */
#include "client/shell/confirm/pay_config_text.h"

#include <initializer_list>

namespace marlo {
namespace {

// Cuts consecutive pieces of the given sizes and joins them with one blank: "13812345678" with {3,
// 4, 4} gives "138 1234 5678".
QString Grouped(const QString& text, std::initializer_list<int> sizes) {
  QString out;
  int at = 0;
  for (int size : sizes) {
    if (!out.isEmpty()) out += QLatin1Char(' ');
    out += text.mid(at, size);
    at += size;
  }
  return out;
}

}  // namespace

QString GroupNumber(const QString& number) {
  switch (number.size()) {
    case 11: return Grouped(number, {3, 4, 4});
    case 8: return Grouped(number, {4, 4});
    case 7: return Grouped(number, {4, 3});
    default: return number;
  }
}

QString AmountText(Money amount, const QString& unit) {
  return QString::fromStdString(FormatYuan(amount)) + QLatin1Char(' ') + unit;
}

}  // namespace marlo
