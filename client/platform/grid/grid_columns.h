// Short builders for the column lists of the record grids: a column, money
// with two decimals, footers, key lists, hidden and unsorted columns.
#pragma once

#include <vector>

#include "client/platform/grid/data_grid.h"

namespace marlo::columns {

// Builds a column with every other member at its default: left aligned, shown, sortable, no
// footer, width 0. The field and title are read as UTF-8.
inline GridColumn Col(const char* field, const char* title) {
  GridColumn c;
  c.field = QString::fromUtf8(field);
  c.title = QString::fromUtf8(title);
  return c;
}
// The column shows its value with the two-decimal format, aligned right.
inline GridColumn Money(const char* field, const char* title) {
  GridColumn c = Col(field, title);
  c.displayFormat = QStringLiteral("0.00");
  c.alignment = Qt::AlignRight | Qt::AlignVCenter;
  return c;
}
// Each builder takes the column by value and returns the changed copy, so they nest, as in
// Sum(Money(...)).
inline GridColumn Footer(GridColumn c, GridFooter kind, const char* format) {
  c.footer = kind;
  c.footerFormat = QString::fromUtf8(format);
  return c;
}
// Count's text must end with the 0 that the count replaces, as in "本页记录：0".
inline GridColumn Sum(GridColumn c, const char* format = "0.00") { return Footer(std::move(c), GridFooter::Sum, format); }
inline GridColumn Count(GridColumn c, const char* text) { return Footer(std::move(c), GridFooter::Count, text); }
inline GridColumn PageTotal(GridColumn c) { return Footer(std::move(c), GridFooter::Text, "本页合计："); }
inline GridColumn Keys(GridColumn c, std::vector<GridKeyRange> keys) {
  c.keyList = std::move(keys);
  return c;
}
inline GridColumn Hidden(GridColumn c) {
  c.visible = false;
  return c;
}
// Turns off only the title click sort; the key list and the display stay as they were.
inline GridColumn NoSort(GridColumn c) {
  c.sortable = false;
  return c;
}
inline GridColumn Centred(GridColumn c) {
  c.alignment = Qt::AlignCenter;
  return c;
}

}  // namespace marlo::columns
