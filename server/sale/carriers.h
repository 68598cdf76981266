// Carriers (tYYS): which one serves a number, whether it takes payments, and
// the network's float at it, which every top-up draws on.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "server/db/database.h"

namespace marlo::topupd {

struct Carrier {
  int64_t id = 0;
  std::string name;
  bool active = false;
  bool online = false;
  int64_t floatFen = 0;
  int64_t minFen = 0;
  int64_t maxFen = 0;
};

std::optional<Carrier> LoadCarrier(Connection& c, int64_t id);

// The digits of a number written with dashes or blanks; empty when anything
// else is in it.
std::string NumberDigits(std::string_view number);

// The carrier of a mobile number by its first three digits.
std::optional<Carrier> CarrierOfNumber(Connection& c, std::string_view number);

// A carrier that takes payments now, or throws Refused (6 or 7).
void CheckCarrierOpen(const std::optional<Carrier>& carrier);

// Draws a top-up's face value from the float (throws Refused 2 when short),
// and puts a returned one back.
void TakeFloat(Connection& c, int64_t carrierId, int64_t fen);
void ReturnFloat(Connection& c, int64_t carrierId, int64_t fen);

}  // namespace marlo::topupd
