// The client's local database clidata.db (SQLite): the number-range table
// tPhone_YYS1, which the home-location look-up reads, and tTradeTrjn, the
// marketplace orders the client topped up. Every statement runs under one
// lock, as the home-location worker and the marketplace worker share it from
// their own threads; values always travel as bound parameters.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "client/core/data/sqlite_file.h"

namespace marlo {

class DataSet;

struct PhoneRange {
  long long beginNum = 0;
  long long endNum = 0;
  std::string proveName, city, cardType, code;
};

// One row of tTradeTrjn as the marketplace worker writes it; JFRQ is set by
// the database (local time).
struct TradeOrder {
  std::string payAccount;
  double mz = 0;        // face value, yuan
  int type = 0;         // 1 submitted, 2 submission failed, ...
  std::string memo;
  int quitOrSlow = 0;   // 0 fast, 1 slow
  int qd = 0;           // 0 Taobao, 1 Paipai, 2 Youa
  std::string orderId;
};

// Rows of tTradeTrjn by day: from `fromDay` 00:00, up to `toDay` 23:59:59 when
// given, and numbers starting with `phonePrefix` when it is not empty. Days
// are "YYYY-MM-DD".
struct TradeOrderFilter {
  std::string fromDay;
  std::string toDay;
  std::string phonePrefix;
};

// open() creates the tables when they are missing, and brings a file an
// earlier version made to this version's schema in place, keeping its rows
// (local_schema.h).
class LocalDatabase : public SqliteConnection {
 public:
  LocalDatabase();

  // The row whose BeginNum is the number the prefix spells. nullopt when there
  // is none, the prefix is not a number, the database is closed or the
  // statement fails.
  std::optional<PhoneRange> findRange(std::string_view prefix);
  bool addPhoneRange(const PhoneRange& range, std::string* error = nullptr);

  bool addTradeOrder(const TradeOrder& order, std::string* error = nullptr);
  // Whether any row of tTradeTrjn carries this order number; nullopt when the
  // database is closed or the statement fails.
  std::optional<bool> hasTradeOrder(std::string_view orderId);
  // Replaces the set's structure and rows (QD, OrderID, PayAccount, MZ, Type,
  // JFRQ, QuitOrSlow, Memo), in the order they were written. On failure the
  // set is left as it was.
  bool loadTradeOrders(DataSet& target, const TradeOrderFilter& filter, std::string* error = nullptr);
};

}  // namespace marlo
