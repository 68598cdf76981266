// Cities (tCity) a top-up is booked for.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "server/db/database.h"

namespace marlo::topupd {

struct City {
  int64_t id = 0;
  std::string name;
  bool local = false;
};

std::optional<City> LoadCity(Connection& c, int64_t id);

}  // namespace marlo::topupd
