// The marketplace orders the order worker delivers, each a state recorded
// (and on disk) before the step that cannot be taken back: seen paid ->
// shipping -> shipped -> unit k of n topped up -> done. A run that ended
// anywhere in between is resumed from here by the next one: a shipped order
// gets its remaining units, the unit that was on its way with the sale
// sequence and attempt it left with, so the server sees a repeat rather than
// a new sale.
//
// Table tMarketOrder of clidata.db, beside the sale journal and on its
// connection (WAL, synchronous FULL).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace marlo {

class SaleJournal;

enum class OrderStep {
  Seen = 0,      // listed as paid and worth delivering; nothing done yet
  Shipping = 1,  // the consign form is on its way: shipped or not, unknown
  Shipped = 2,   // the marketplace took the shipment; units are owed
  Done = 3,      // every unit's outcome is recorded
  Held = 4,      // cannot be decided here: the operator looks at it
};

struct MarketOrder {
  std::string orderNo;
  int32_t accountId = 0;
  OrderStep step = OrderStep::Seen;
  std::string number;  // the buyer's number, once the ship page gave it
  int64_t faceFen = 0;
  int units = 0;       // bought
  int unitsDone = 0;   // units whose outcome is recorded
  int32_t unitSeq = 0; // the unit on its way: its sale sequence (0: none)
  int unitAttempt = 0; // and its attempt
};

class MarketOrders {
 public:
  explicit MarketOrders(SaleJournal& journal) : journal_(journal) {}

  // The order's state; nullopt for one never recorded or when the file is closed.
  std::optional<MarketOrder> find(const std::string& orderNo);
  // The account's orders still owed something (shipping or shipped), oldest first.
  std::vector<MarketOrder> unfinished(int32_t accountId);
  // Records the state; true once it is on disk. *error says why not.
  bool save(const MarketOrder& order, std::string* error = nullptr);

 private:
  SaleJournal& journal_;
};

}  // namespace marlo
