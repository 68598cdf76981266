/*
 * Turns the rows of the server's catalog data sets into list items, and fills combo boxes with
 * them and reads them back. Each builder goes through Collect, which walks every row of an open
 * data set, keeps the rows its test accepts and maps each one through Row. Row's readers turn
 * missing or unconvertible fields into empty text, 0 or false instead of failing. The TMainID
 * built for each item rides in the combo box as item data, where CatalogItemOf reads it back.
 */
#include "client/payment/catalogs/catalog_items.h"

#include <QComboBox>
#include <QVariant>

#include <functional>

#include "client/platform/grid/cell_money.h"
#include "common/dataset.h"

namespace marlo {
namespace {

// One catalog row, read by field name; a missing field reads as NULL.
class Row {
 public:
  // Row holds a reference to the data set, so a Row must not outlive it.
  Row(const DataSet& data, int row) : data_(data), row_(row) {}
  QString text(const char* field) const {
    return QString::fromStdString(DisplayText(cell(field)));
  }
  int64_t integer(const char* field) const {
    const std::optional<Value> v = ConvertValue(cell(field), FieldType::Integer);
    // A null or unconvertible field reads as 0.
    return v && !IsNull(*v) ? std::get<int64_t>(*v) : 0;
  }
  // A money field in fen; 0 when it holds no amount in whole fen or one
  // beyond the wire's field.
  int32_t fen(const char* field) const {
    const std::optional<Money> amount = MoneyOfCell(cell(field));
    return amount ? WireFen(*amount).value_or(0) : 0;
  }
  bool flag(const char* field) const {
    const std::optional<Value> v = ConvertValue(cell(field), FieldType::Boolean);
    return v && !IsNull(*v) && std::get<bool>(*v);
  }

 private:
  const Value& cell(const char* field) const {
    static const Value kNull;
    const int index = data_.fieldIndex(field);
    return index < 0 ? kNull : data_.cell(row_, index);
  }
  const DataSet& data_;
  int row_;
};

// The rows of an open catalog that pass the test, each made into an item.
template <class Item>
std::vector<Item> Collect(const DataSet& data, const std::function<bool(const Row&)>& take,
                          const std::function<Item(const Row&)>& make) {
  std::vector<Item> items;
  // A closed data set gives no items.
  if (!data.active()) return items;
  for (int i = 0; i < data.recordCount(); ++i) {
    const Row row(data, i);
    if (take(row)) items.push_back(make(row));
  }
  return items;
}

int32_t Id(const Row& row) { return static_cast<int32_t>(row.integer("MainID")); }

}  // namespace

std::vector<CatalogItem> PaymentItems(const DataSet& items, int type) {
  return Collect<CatalogItem>(
      items, [type](const Row& r) { return r.flag("IsActive") && r.integer("Type") == type; },
      [type](const Row& r) {
        // TMainID is filled in the order MainID, Price, Name, Memo, Unit. The name repeats the
        // kind name, the memo holds BZ, and the price stays 0 unless it is set below.
        CatalogItem item{r.text("KindName"), {Id(r), 0, r.text("KindName"), r.text("BZ"), {}}};
        // Only type 3 items carry a unit, a memo from KindMemo in place of BZ, and a price in fen
        // taken from CusPrice.
        if (type == 3) {
          item.id.Unit = r.text("Unit");
          item.id.Memo = r.text("KindMemo");
          item.id.Price = r.fen("CusPrice");
        }
        return item;
      });
}

std::vector<CatalogItem> CardTypes(const DataSet& types, int kind) {
  return Collect<CatalogItem>(
      types, [kind](const Row& r) { return r.integer("CardKind") == kind; },
      [](const Row& r) { return CatalogItem{r.text("CardTypeName"), {Id(r), 0, r.text("JEXZ"), r.text("BZ"), {}}}; });
}

std::vector<CatalogItem> BusinessTypes(const DataSet& types) {
  return Collect<CatalogItem>(types, [](const Row&) { return true; }, [](const Row& r) {
    // Every row is taken, and the price column JG lands in the unit slot as text.
    return CatalogItem{r.text("YWMC"), {Id(r), 0, r.text("YWMC"), r.text("MS"), r.text("JG")}};
  });
}

std::vector<CatalogItem> Plans(const DataSet& plans, int operatorId) {
  return Collect<CatalogItem>(
      plans, [operatorId](const Row& r) { return r.integer("tYYS_MainID") == operatorId; },
      [](const Row& r) { return CatalogItem{r.text("TCName"), {Id(r), 0, r.text("TCName"), {}, {}}}; });
}

std::vector<CatalogItem> Cities(const DataSet& cities) {
  return Collect<CatalogItem>(
      cities, [](const Row&) { return true; },
      [](const Row& r) { return CatalogItem{r.text("CityName"), {Id(r), 0, {}, {}, {}}}; });
}

std::vector<OperatorItem> Operators(const DataSet& operators) {
  std::vector<OperatorItem> items{{QStringLiteral("-"), QStringLiteral("0")}};
  const std::vector<OperatorItem> rows = Collect<OperatorItem>(
      operators, [](const Row&) { return true; },
      [](const Row& r) { return OperatorItem{r.text("YYSName"), QString::number(Id(r))}; });
  items.insert(items.end(), rows.begin(), rows.end());
  return items;
}

void FillCatalogList(QComboBox& list, const std::vector<CatalogItem>& items) {
  list.clear();
  for (const CatalogItem& item : items) list.addItem(item.text, QVariant::fromValue(item.id));
  // A filled list takes its first item for chosen; the clerk chooses.
  list.setCurrentIndex(-1);
}

std::optional<TMainID> CatalogItemOf(const QComboBox& list, int index) {
  const QVariant data = list.itemData(index);
  // itemData of a negative index is an invalid QVariant, which cannot convert. An item added
  // without a TMainID is refused in the same way.
  if (index < 0 || !data.canConvert<TMainID>()) return std::nullopt;
  return data.value<TMainID>();
}

}  // namespace marlo
