// What ferrow derives from a number besides the geocoder's description.
#pragma once

#include <string>
#include <string_view>

namespace marlo::ferrow {

struct Place {
  std::string province;
  std::string city;
};
// "江苏省常州市" -> 江苏省 / 常州市; a municipality is its own city
// ("北京市" -> 北京市 / 北京市). A description that names no province
// ("中国") is all province and no city.
Place SplitPlace(std::string_view description);

// The carrier of the longest known prefix of the national number, or "".
std::string CarrierFor(std::string_view nationalNumber);

// The area code of a place the data names, or "".
std::string AreaCodeFor(std::string_view description);

}  // namespace marlo::ferrow
