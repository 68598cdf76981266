#include "ferrow/ferrow.h"

#include <phonenumbers/geocoding/phonenumber_offline_geocoder.h>
#include <phonenumbers/phonenumber.pb.h>
#include <phonenumbers/phonenumberutil.h>
#include <unicode/locid.h>

#include <memory>
#include <mutex>
#include <string>

#include "common/text.h"
#include "ferrow/number_facts.h"

namespace {

using i18n::phonenumbers::PhoneNumber;
using i18n::phonenumbers::PhoneNumberOfflineGeocoder;
using i18n::phonenumbers::PhoneNumberUtil;

std::mutex g_mutex;
int g_users = 0;
std::unique_ptr<PhoneNumberOfflineGeocoder> g_geocoder;

PhoneNumberOfflineGeocoder& Geocoder() {
  if (!g_geocoder) g_geocoder = std::make_unique<PhoneNumberOfflineGeocoder>();
  return *g_geocoder;
}

// The number-range data is keyed by at most the first seven digits of a
// mobile number, so the 7 to 10 digits typed so far already name the range:
// they stand for the whole number with the missing digits as zeros.
constexpr size_t kMobileLength = 11;
constexpr size_t kShortestMobilePrefix = 7;

std::string CompletedMobilePrefix(std::string input) {
  if (input.size() < kShortestMobilePrefix || input.size() >= kMobileLength || input[0] != '1') return input;
  for (const char c : input)
    if (c < '0' || c > '9') return input;
  input.resize(kMobileLength, '0');
  return input;
}

}  // namespace

extern "C" {

int32_t InitGSD(void) {
  std::lock_guard lock(g_mutex);
  ++g_users;
  Geocoder();
  return 0;
}

void CloseGSD(void) {
  std::lock_guard lock(g_mutex);
  if (g_users > 0 && --g_users == 0) g_geocoder.reset();
}

int32_t GetGSD(marlo::HomeLocationRecord* record) {
  if (!record) return -1;
  std::memset(record->location, 0, sizeof record->location);
  std::memset(record->cardType, 0, sizeof record->cardType);
  std::memset(record->areaCode, 0, sizeof record->areaCode);

  const std::string input = CompletedMobilePrefix(marlo::Trim(marlo::GetRaw(record->number)));
  const PhoneNumberUtil* util = PhoneNumberUtil::GetInstance();
  PhoneNumber number;
  if (input.empty() || util->Parse(input, "CN", &number) != PhoneNumberUtil::NO_PARSING_ERROR) return 0;
  if (number.country_code() != 86) return 0;

  std::string description;
  {
    // Callers need not have called InitGSD; the geocoder is then made here.
    std::lock_guard lock(g_mutex);
    description = Geocoder().GetDescriptionForNumber(number, icu::Locale("zh"));
  }
  if (description.empty()) return 0;

  std::string national;
  util->GetNationalSignificantNumber(number, &national);
  const marlo::ferrow::Place place = marlo::ferrow::SplitPlace(description);
  const std::string location = place.city.empty() ? place.province : place.province + "," + place.city;
  std::string areaCode = marlo::ferrow::AreaCodeFor(description);
  if (areaCode.empty()) {
    // A fixed-line number carries its area code itself.
    const int length = util->GetLengthOfGeographicalAreaCode(number);
    if (length > 0) areaCode = "0" + national.substr(0, static_cast<size_t>(length));
  }
  marlo::SetComposedText(record->location, location);
  marlo::SetComposedText(record->cardType, marlo::ferrow::CarrierFor(national));
  marlo::SetComposedText(record->areaCode, areaCode);
  return 1;
}

}  // extern "C"
