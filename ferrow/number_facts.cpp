/*
 * Derives the extra facts ferrow reports from a geocoder description or a national number, each by
 * a look-up in the generated tables. It splits the description into province and city by known
 * province prefixes, finds the carrier by the longest prefix scan and finds the area code by a
 * binary search over places. The three functions share no state.
 */
#include "ferrow/number_facts.h"

#include <algorithm>
#include <cstring>

#include "ferrow/number_tables.h"

namespace marlo::ferrow {

Place SplitPlace(std::string_view description) {
  // kProvinces is kept longest first, so the first prefix that matches is the longest, and a
  // shorter province that begins another's name cannot win early.
  for (size_t i = 0; i < kProvinceCount; ++i) {
    const std::string_view province = kProvinces[i];
    if (description.substr(0, province.size()) != province) continue;
    std::string_view city = description.substr(province.size());
    // An empty rest means the description is the province alone, so "北京市" becomes city 北京市 as
    // well.
    if (city.empty()) city = province;
    return {std::string(province), std::string(city)};
  }
  return {std::string(description), {}};
}

std::string CarrierFor(std::string_view number) {
  // A few dozen prefixes: a scan keeps the longest match simple.
  size_t bestLength = 0;
  const char* best = nullptr;
  for (size_t i = 0; i < kCarrierPrefixCount; ++i) {
    const std::string_view prefix = kCarrierPrefixes[i].prefix;
    // The strict > keeps the first of equal-length matches, and an empty number matches no
    // non-empty prefix.
    if (prefix.size() > bestLength && number.substr(0, prefix.size()) == prefix) {
      bestLength = prefix.size();
      best = kCarrierPrefixes[i].name;
    }
  }
  return best ? best : "";
}

std::string AreaCodeFor(std::string_view description) {
  const AreaCode* end = kAreaCodes + kAreaCodeCount;
  // lower_bound needs kAreaCodes in byte order of place. The first entry not below the description
  // must then equal it exactly.
  const AreaCode* it = std::lower_bound(kAreaCodes, end, description,
                                        [](const AreaCode& a, std::string_view d) { return std::string_view(a.place) < d; });
  if (it != end && std::string_view(it->place) == description) return it->code;
  return {};
}

}  // namespace marlo::ferrow
