/*
 * Builds the two-decimal, button-less amount boxes in the C locale and reads them back as exact
 * Money. BoxYuan takes the box's clean text, strips group separators, turns the locale's decimal
 * point into '.', and parses it, allowing a sign only when the box's minimum is below zero.
 */
#include "client/records/money_box.h"

#include <QDoubleSpinBox>

namespace marlo {

QDoubleSpinBox* NewMoneyBox(const char* name, double lowest, double highest, bool grouped, QWidget* parent) {
  auto* box = new QDoubleSpinBox(parent);
  box->setObjectName(QLatin1String(name));
  box->setLocale(QLocale::c());
  box->setDecimals(2);
  box->setRange(lowest, highest);
  box->setGroupSeparatorShown(grouped);
  box->setButtonSymbols(QAbstractSpinBox::NoButtons);
  return box;
}

std::optional<Money> BoxYuan(const QDoubleSpinBox& box, MoneyError* why) {
  QString text = box.cleanText();
  const QLocale locale = box.locale();
  text.remove(locale.groupSeparator());
  text.replace(locale.decimalPoint(), QStringLiteral("."));
  return ParseYuan(text.toStdString(), why, box.minimum() < 0);
}

// Showing goes through the box's double, unlike reading, which parses the text the box displays.
void ShowYuan(QDoubleSpinBox& box, Money amount) { box.setValue(amount.yuan()); }

}  // namespace marlo
