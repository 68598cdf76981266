// What the confirmation dialog shows, as plain functions.
#pragma once

#include <QString>

#include "common/money.h"

namespace marlo {

// The number in groups by its length: 11 characters as 3-4-4, 8 as 4-4,
// 7 as 4-3 (a blank between groups); any other length unchanged.
QString GroupNumber(const QString& number);

// The amount with two decimals, a blank and the unit: "50.00 元".
QString AmountText(Money amount, const QString& unit);

}  // namespace marlo
