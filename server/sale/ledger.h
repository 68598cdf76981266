// The ledger of sales (tJFRecord): booking a sale debits the account and
// writes its record in the caller's transaction; returning a sale's money
// (reversal, refund of a failed top-up) books the mirror record. Every change
// of a balance by a sale goes through here, so that the balance always equals
// the sum of the account's records.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/records.h"
#include "server/db/database.h"
#include "server/sale/accounts.h"

namespace marlo::topupd {

// Money in fen; the record stores it with the sign of the money's direction.
struct Sale {
  int32_t saleKind = 0;           // the command code
  std::string typeName;
  int32_t state = 4;              // Type: 0 waits for the carrier, 4 done
  std::optional<int64_t> carrierDueMs;
  int64_t faceFen = 0;            // MZ
  int64_t feeFen = 0;             // SXF
  bool withRebate = true;         // the account keeps its rebate on the face value
  int64_t carrierId = 0;
  std::string carrierName;
  int64_t itemId = 0;             // tTradeKind_MainID
  int64_t cityId = 0;
  std::string cityName;
  int32_t localOrRemote = 0;
  std::string target;             // AddTelNum
  std::string payAccount;
  std::string kindName;
  std::string cusName;
  std::string cardGsd;
  std::string cardType;
  std::string memo;
  int64_t cusTelYeFen = 0;
  int32_t cardKind = -1;
  std::string cardTypeName;
  int64_t cardMoneyFen = 0;
  std::string cardNo;
  std::string cardPw;
  std::string phoneNum;
  std::string phoneType;
  std::string zjh;
  std::string adress;
  std::string lxTel;
  std::string simNo;
  int32_t saleSeq = 0;
  int32_t attempt = 0;
  std::string fingerprint;
};

struct Booking {
  int64_t recordId = 0;
  int64_t chargedFen = 0;   // what left the account (or came back)
  int64_t balanceFen = 0;   // the balance after it
};

// What the account pays for a face value: the face less its rebate, plus the fee.
int64_t ChargeFor(const Account& account, const Sale& sale);

// Debits the account and writes the sale's record; throws Refused (3) when the
// balance does not cover it. The agent above a sub-distributor earns the
// difference of their rebates as commission.
Booking BookSale(Connection& c, const Account& account, const Sale& sale);

// Gives a sale's money back: credits the account, takes back the commission,
// returns a top-up's face value to the carrier's float and writes the mirror
// record (TrjnType 1 reversal, 3 refund). The caller marks the sale itself.
Booking BookReturn(Connection& c, int64_t saleId, int32_t trjnType, const std::string& typeName,
                   const std::string& memo);

// The reply of a booked sale: result 0, the amount charged, the balance and the record id.
AddMoneyReply SaleDone(const Booking& booking, std::string_view message);

}  // namespace marlo::topupd
