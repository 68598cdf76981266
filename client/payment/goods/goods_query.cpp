#include "client/payment/goods/goods_query.h"

#include <cmath>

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
  if (f.typeChosen && (f.typeValue == QStringLiteral("0") || f.typeValue == QStringLiteral("1")))
    terms += QStringLiteral(" and GoodType =") + f.typeValue;
  return terms;
}

}  // namespace

std::string GoodsStatement(const GoodsFilter& filter, const std::string& trueToken, int accountId) {
  const QString account = QString::number(accountId);
  const QString terms = SearchTerms(filter);
  const QString own = QStringLiteral(" where IsActive=1 ") + QStringLiteral(" and tJMYH_MainID =") + account + terms;
  const QString others = QStringLiteral(" where IsActive=1 ") + QStringLiteral(" and tJMYH_MainID <>") + account +
                         terms + QStringLiteral(" and IsGoodPub=") + QString::fromStdString(trueToken);
  return (kSelect + own + QStringLiteral(" union all ") + kSelect + others).toStdString();
}

AddMQFRequest BuildGoodsRequest(const GoodsPurchase& p) {
  AddMQFRequest r{};
  r.itemId = p.goodsId;
  r.accountId = p.accountId;
  SetText(r.target, p.name.trimmed().toStdString());
  r.amount = p.quantityX100;
  r.attempt = 0;
  r.kind = p.goodsId;
  r.subKind = p.holderId;
  return r;
}

bool LowerStock(DataSet& goods, int row, int32_t quantityX100) {
  if (!goods.active() || goods.fieldIndex("Num") < 0 || !goods.moveTo(row)) return false;
  // In hundredths, so 5 - 1.5 is 3.5 exactly.
  const long long left = std::llround(goods.asDouble("Num") * 100) - quantityX100;
  const double num = static_cast<double>(left) / 100.0;
  bool ok = goods.setValue("Num", num);
  if (goods.fieldIndex("KCMoney") >= 0 && goods.fieldIndex("GoodSail") >= 0)
    ok = goods.setValue("KCMoney", goods.asDouble("GoodSail") * num) && ok;
  return goods.post() && ok;
}

}  // namespace marlo
