/*
 * Loads one city from tCity by id, or nothing when no row matches.
 */
#include "server/sale/cities.h"

namespace marlo::topupd {

std::optional<City> LoadCity(Connection& c, int64_t id) {
  Statement& s = c.Prepare("SELECT MainID, CityName, IsLocal FROM tCity WHERE MainID = ?").BindAll(id);
  if (!s.Step()) return std::nullopt;
  return City{s.Int(0), s.Text(1), s.Int(2) != 0};
}

}  // namespace marlo::topupd
