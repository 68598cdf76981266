// The goods window's logic without widgets: the search statement, the
// purchase request and the stock lowered in the loaded rows.
#pragma once

#include <QString>

#include <cstdint>
#include <string>

#include "common/money.h"
#include "common/records.h"

namespace marlo {

class DataSet;

struct GoodsFilter {
  QString goodNo;     // edtGoodNo
  QString goodName;   // edtGoodName
  QString brand;      // cmbPJ
  QString model;      // cmbGG
  bool typeChosen = false;  // cmbGoodType other than "-"
  QString typeValue;        // "0" phones, "1" other goods
};

// The statement of the search: the agent's own active goods, then (union
// all) the public goods of every other holder, both under the same search
// conditions, so that every row comes once. Texts typed are quoted.
std::string GoodsStatement(const GoodsFilter& filter, const std::string& trueToken, int accountId);

// A purchase: no pay password and no sale sequence number.
struct GoodsPurchase {
  int32_t goodsId = 0;
  int32_t accountId = 0;
  QString name;
  int32_t quantityX100 = 0;  // 1.5 units is 150
  int32_t holderId = 0;      // tJMYH_MainID of the stock
};
// Nothing when the name has no GBK form: *refusal says so.
std::optional<AddMQFRequest> BuildGoodsRequest(const GoodsPurchase& purchase, QString* refusal);

// What a quantity of goods costs at a unit price: to the nearest fen,
// halves up, as the server books it.
Money GoodsAmount(Money unitPrice, int64_t quantityX100);
// The amount the server books for a purchase from the current row: its
// member price GoodHY for each unit. Nothing when the row has no price.
std::optional<Money> PurchaseAmount(const DataSet& goods, int32_t quantityX100);

// After a purchase: the row's stock Num lowered by the quantity and its
// stock value KCMoney (GoodSail × Num) with it. False when the row has no
// such fields.
bool LowerStock(DataSet& goods, int row, int32_t quantityX100);

}  // namespace marlo
