/*
 * Builds the goods search statement and the purchase request, and works out a purchase's amount
 * and stock change without any widgets. Money holds both prices in fen and quantities in
 * hundredths of a unit. GoodsAmount multiplies the two and rounds back to fen, and LowerStock
 * reuses it for the stock value.
 */
#include "client/payment/goods/goods_query.h"

#include "client/core/text/wire_text.h"
#include "client/platform/grid/cell_money.h"
#include "client/platform/paging/condition_text.h"
#include "common/dataset.h"

namespace marlo {
namespace {

const QString kSelect = QStringLiteral("select *,GoodSail*Num as KCMoney from vJMYH_Good ");

// A box's trimmed text as a prefix match; nothing for an empty box.
QString BoxMatch(const char* column, const QString& text) {
  const QString trimmed = text.trimmed();
  return trimmed.isEmpty() ? QString() : PrefixMatch(QLatin1String(column), trimmed);
}

// The search conditions that follow the holder's term, in their order.
QString SearchTerms(const GoodsFilter& f) {
  QString terms = BoxMatch("GoodNo", f.goodNo) + BoxMatch("GoodName", f.goodName) + BoxMatch("GoodPP", f.brand) +
                  BoxMatch("GoodGG", f.model);
  // Only the values "0" and "1" are written into the statement, unquoted. Any other choice adds no
  // type condition.
  if (f.typeChosen && (f.typeValue == QStringLiteral("0") || f.typeValue == QStringLiteral("1")))
    terms += QStringLiteral(" and GoodType =") + f.typeValue;
  return terms;
}

}  // namespace

std::string GoodsStatement(const GoodsFilter& filter, const std::string& trueToken, int accountId) {
  const QString account = QString::number(accountId);
  const QString terms = SearchTerms(filter);
  // The own half and the others half split on tJMYH_MainID = and <> the account, so no row can
  // appear in both.
  const QString own = QStringLiteral(" where IsActive=1 ") + QStringLiteral(" and tJMYH_MainID =") + account + terms;
  const QString others = QStringLiteral(" where IsActive=1 ") + QStringLiteral(" and tJMYH_MainID <>") + account +
                         terms + QStringLiteral(" and IsGoodPub=") + QString::fromStdString(trueToken);
  return (kSelect + own + QStringLiteral(" union all ") + kSelect + others).toStdString();
}

std::optional<AddMQFRequest> BuildGoodsRequest(const GoodsPurchase& p, QString* refusal) {
  // The quantity goes in the amount field as hundredths, and the goods id fills the kind field as
  // well.
  AddMQFRequest r{};
  r.itemId = p.goodsId;
  r.accountId = p.accountId;
  r.amount = p.quantityX100;
  r.attempt = 0;
  r.kind = p.goodsId;
  r.subKind = p.holderId;
  WireFields texts;
  texts.put(r.target, p.name.trimmed(), QStringLiteral("商品名称"));
  if (texts.ok()) return r;
  if (refusal) *refusal = *texts.refusal();
  return std::nullopt;
}

Money GoodsAmount(Money unitPrice, int64_t quantityX100) {
  const int64_t hundredths = unitPrice.fen() * quantityX100;
  // Halves round away from zero, because integer division truncates. For example, 12.34 yuan × 1.5
  // is 1234 × 150 = 185100, plus 50 is 185150, divided by 100 is 1851 fen. Likewise 0.33 × 1.5 is
  // 4950, plus 50 is 5000, which gives 50 fen.
  return Money::FromFen((hundredths + (hundredths >= 0 ? 50 : -50)) / 100);
}

std::optional<Money> PurchaseAmount(const DataSet& goods, int32_t quantityX100) {
  // Reads the data set's current row, so the caller must already have moved to the row being
  // bought.
  const std::optional<Money> price = MoneyOfField(goods, "GoodHY");
  if (!price) return std::nullopt;
  return GoodsAmount(*price, quantityX100);
}

bool LowerStock(DataSet& goods, int row, int32_t quantityX100) {
  if (!goods.active() || goods.fieldIndex("Num") < 0 || !goods.moveTo(row)) return false;
  // The stock counts hundredths of a unit as money counts fen: 5 - 1.5 is 3.5 exactly.
  const std::optional<Money> stock = MoneyOfField(goods, "Num");
  if (!stock) return false;
  const Money left = *stock - Money::FromFen(quantityX100);
  // Each write is tried even after an earlier one fails, and the row is posted anyway. The result
  // is false if any step failed.
  bool ok = goods.setValue("Num", left.yuan());
  if (const std::optional<Money> price = MoneyOfField(goods, "GoodSail"); price && goods.fieldIndex("KCMoney") >= 0)
    ok = goods.setValue("KCMoney", GoodsAmount(*price, left.fen()).yuan()) && ok;
  return goods.post() && ok;
}

}  // namespace marlo
