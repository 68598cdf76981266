// The amount boxes of the records windows: a numeric box with two decimals
// whose text is read as an exact decimal, never through the box's double.
#pragma once

#include <optional>

#include "common/money.h"

class QDoubleSpinBox;
class QWidget;

namespace marlo {

// A box for yuan from lowest to highest ("0.00"); grouped shows thousands
// separators. Its text uses the C locale, so the decimal point is always '.'.
QDoubleSpinBox* NewMoneyBox(const char* name, double lowest, double highest, bool grouped, QWidget* parent);

// The amount the box shows; a sign only where the box goes below zero.
std::optional<Money> BoxYuan(const QDoubleSpinBox& box, MoneyError* why = nullptr);

// Shows an amount in the box.
void ShowYuan(QDoubleSpinBox& box, Money amount);

}  // namespace marlo
