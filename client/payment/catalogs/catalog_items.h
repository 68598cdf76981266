// The server's catalogs as the payment window's lists offer them: each
// item's text and its TMainID, the catalog row behind it.
#pragma once

#include <QMetaType>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

class QComboBox;

namespace marlo {

class DataSet;

// The catalog row behind an item of a list.
struct TMainID {
  int32_t MainID = 0;
  int32_t Price = 0;  // fen
  QString Name;
  QString Memo;
  QString Unit;
};

struct CatalogItem {
  QString text;
  TMainID id;
};

// Payment items of the type (2 bills, 3 QQ services), active ones only.
std::vector<CatalogItem> PaymentItems(const DataSet& items, int type);
// Card types of the kind (0 recharge cards, 1 game point cards); the name
// holds the face values, comma-separated.
std::vector<CatalogItem> CardTypes(const DataSet& types, int kind);
// Business types of an operator (tSJYELX rows): the memo holds the
// description, the unit slot the price as text.
std::vector<CatalogItem> BusinessTypes(const DataSet& types);
// The plans (tYYSTC rows) of an operator: MainID and name.
std::vector<CatalogItem> Plans(const DataSet& plans, int operatorId);
std::vector<CatalogItem> Cities(const DataSet& cities);
// "-" with the value "0", then each operator with its MainID as the value.
struct OperatorItem {
  QString text;
  QString value;
};
std::vector<OperatorItem> Operators(const DataSet& operators);

// A list emptied and filled, with no item chosen; the list owns its items'
// TMainID values.
void FillCatalogList(QComboBox& list, const std::vector<CatalogItem>& items);
// The TMainID of a list's item, or nothing (no item, or none attached).
std::optional<TMainID> CatalogItemOf(const QComboBox& list, int index);

}  // namespace marlo

Q_DECLARE_METATYPE(marlo::TMainID)
