/*
 * Books sales and their returns in tJFRecord inside the caller's transaction. BookSale computes
 * the charge from face value, rebate and fee, debits the account with a guarded update, credits
 * the parent's commission, then writes the record. BookReturn reads a sale's record back, reverses
 * each of those effects and inserts a negated copy that points at the original. SaleDone turns a
 * Booking into the success reply.
 */
#include "server/sale/ledger.h"

#include <algorithm>

#include "server/clock.h"
#include "server/fault_point.h"
#include "server/replies.h"
#include "server/sale/carriers.h"
#include "server/status.h"

namespace marlo::topupd {

namespace {

// a * bp / 10000, rounded half up, for non-negative a and bp.
int64_t Share(int64_t a, int64_t bp) { return (a * bp + 5000) / 10000; }

}  // namespace

int64_t ChargeFor(const Account& account, const Sale& sale) {
  // Computes the same charge as BookSale, so a caller can know the price before booking. Face
  // 10000, rebate 150 bp and fee 0 give a rebate of (1500000+5000)/10000 = 150 and a charge of
  // 9850.
  const int64_t rebate = sale.withRebate ? Share(sale.faceFen, account.rebateBp) : 0;
  return sale.faceFen - rebate + sale.feeFen;
}

Booking BookSale(Connection& c, const Account& account, const Sale& sale) {
  const int64_t rebate = sale.withRebate ? Share(sale.faceFen, account.rebateBp) : 0;
  const int64_t charge = sale.faceFen - rebate + sale.feeFen;
  // SaleSeq only grows, because max keeps the larger of the stored number and the sale's number.
  // The balance guard makes an uncovered charge change no row, which the next line turns into a
  // refusal.
  c.Exec("UPDATE tJMYH SET ZHJEFen = ZHJEFen - ?1, SaleSeq = max(SaleSeq, ?2) "
         "WHERE MainID = ?3 AND ZHJEFen >= ?1",
         charge, sale.saleSeq, account.id);
  if (c.Changes() != 1) throw Refused(kBalanceShort, "账户余额不足！");
  const int64_t balance = *c.QueryInt("SELECT ZHJEFen FROM tJMYH WHERE MainID = ?", account.id);
  SaleFaultPoint();

  int64_t commission = 0;
  if (account.parentId != 0 && sale.withRebate) {
    auto parentRebate =
        c.QueryInt("SELECT DiscountBP FROM tJMYH WHERE MainID = ?", account.parentId);
    if (parentRebate) {
      // The parent earns the gap between its rebate and the account's on the face value, never
      // less than zero. For example, parent 200 bp and account 150 bp on a face of 10000 give
      // Share(10000, 50) = 50.
      commission = Share(sale.faceFen, std::max<int64_t>(0, *parentRebate - account.rebateBp));
      if (commission > 0) {
        c.Exec("UPDATE tJMYH SET DiscountMoneyFen = DiscountMoneyFen + ? WHERE MainID = ?",
               commission, account.parentId);
      }
    }
  }

  Statement& s = c.Prepare(
      "INSERT INTO tJFRecord(tJMYH_MainID, ParMainID, tYYS_MainID, tTradeKind_MainID, "
      "tCity_MainID, SaleKind, TrjnType, TypeName, Type, AddTelNum, PayAccount, KindName, "
      "JFJEFen, MZFen, SXFFen, DISCOUNTFen, ZHYEFen, CusTelYEFen, JFRQ, YYSName, XM, CusName, "
      "CardGSD, CardType, Memo, CityName, LocalOrRemot, CardKind, CardTypeName, CardMoneyFen, "
      "CardNo, PW, PhoneNum, PhoneType, ZJH, Adress, LXTel, SIMNO, SaleSeq, Attempt, "
      "Fingerprint, CommissionFen, CarrierDue) "
      "VALUES(?,?,?,?,?,?,0,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,"
      "?,?)");
  // Money leaving the account is stored negative (JFJEFen, MZFen), which lets a return negate it.
  // TrjnType is fixed at 0 for a sale.
  s.BindAll(account.id, account.parentId, sale.carrierId, sale.itemId, sale.cityId,
            sale.saleKind, sale.typeName, sale.state, sale.target, sale.payAccount, sale.kindName,
            -charge, -sale.faceFen, sale.feeFen, rebate, balance, sale.cusTelYeFen,
            LocalTimeText(), sale.carrierName, account.xm, sale.cusName, sale.cardGsd,
            sale.cardType, sale.memo, sale.cityName, sale.localOrRemote, sale.cardKind,
            sale.cardTypeName, sale.cardMoneyFen, sale.cardNo, sale.cardPw, sale.phoneNum,
            sale.phoneType, sale.zjh, sale.adress, sale.lxTel, sale.simNo, sale.saleSeq,
            sale.attempt, sale.fingerprint, commission, sale.carrierDueMs);
  s.Run();
  return Booking{c.LastInsertId(), charge, balance};
}

Booking BookReturn(Connection& c, int64_t saleId, int32_t trjnType, const std::string& typeName,
                   const std::string& memo) {
  Statement& s = c.Prepare(
                       "SELECT tJMYH_MainID, ParMainID, JFJEFen, MZFen, CommissionFen, SaleKind, "
                       "tYYS_MainID FROM tJFRecord WHERE MainID = ?")
                     .BindAll(saleId);
  if (!s.Step()) throw Refused(kNotAllowed, "该缴费流水不存在");
  const int64_t accountId = s.Int(0);
  const int64_t parentId = s.Int(1);
  // A sale stores its amounts as negatives, so negating them gives the positive sum to credit back
  // and the face value to return.
  const int64_t amount = -s.Int(2);
  const int64_t face = -s.Int(3);
  const int64_t commission = s.Int(4);
  const int64_t saleKind = s.Int(5);
  const int64_t carrierId = s.Int(6);

  c.Exec("UPDATE tJMYH SET ZHJEFen = ZHJEFen + ? WHERE MainID = ?", amount, accountId);
  const int64_t balance = *c.QueryInt("SELECT ZHJEFen FROM tJMYH WHERE MainID = ?", accountId);
  if (commission != 0 && parentId != 0) {
    c.Exec("UPDATE tJMYH SET DiscountMoneyFen = DiscountMoneyFen - ? WHERE MainID = ?",
           commission, parentId);
  }
  // The face value goes back to the float only for sales of kind 0 that have a carrier set.
  if (saleKind == 0 && carrierId != 0) ReturnFloat(c, carrierId, face);

  // The mirror row copies the sale with its amounts negated, Type 4, the new balance, the caller's
  // TrjnType and memo, and RefMainID set to the sale's id.
  c.Exec("INSERT INTO tJFRecord(tJMYH_MainID, ParMainID, tYYS_MainID, tTradeKind_MainID, "
         "tCity_MainID, SaleKind, TrjnType, TypeName, Type, AddTelNum, PayAccount, KindName, "
         "JFJEFen, MZFen, SXFFen, DISCOUNTFen, ZHYEFen, CusTelYEFen, JFRQ, YYSName, XM, CusName, "
         "CardGSD, CardType, Memo, CityName, LocalOrRemot, CardKind, CardTypeName, CardMoneyFen, "
         "CardNo, PhoneNum, PhoneType, SaleSeq, CommissionFen, RefMainID) "
         "SELECT tJMYH_MainID, ParMainID, tYYS_MainID, tTradeKind_MainID, tCity_MainID, SaleKind, "
         "?1, ?2, 4, AddTelNum, PayAccount, KindName, -JFJEFen, -MZFen, -SXFFen, -DISCOUNTFen, "
         "?3, CusTelYEFen, ?4, YYSName, XM, CusName, CardGSD, CardType, ?5, CityName, "
         "LocalOrRemot, CardKind, CardTypeName, CardMoneyFen, CardNo, PhoneNum, PhoneType, "
         "SaleSeq, -CommissionFen, MainID FROM tJFRecord WHERE MainID = ?6",
         trjnType, typeName, balance, LocalTimeText(), memo, saleId);
  return Booking{c.LastInsertId(), amount, balance};
}

AddMoneyReply SaleDone(const Booking& booking, std::string_view message) {
  AddMoneyReply reply{};
  reply.status = kOk;
  // value is the amount charged, not the face value.
  reply.value = static_cast<int32_t>(booking.chargedFen);
  reply.balance = static_cast<int32_t>(booking.balanceFen);
  reply.recordId = static_cast<int32_t>(booking.recordId);
  SetComposedText(reply.message, message);
  return reply;
}

}  // namespace marlo::topupd
