// Ferrow: the home-location look-up of a phone number (province, city,
// carrier, area code) from the number-range data of libphonenumber.
//
// InitGSD before the first look-up and CloseGSD after the last one (counted:
// every InitGSD needs its CloseGSD). GetGSD reads the number at offset 0 of
// the record (digits, NUL-terminated; a leading +86 or 0086 is allowed) and
// fills in place, as UTF-8 converted to the record's GBK fields. The first
// 7 to 10 digits of a mobile number are enough: they name its range.
//   location   "province,city" (江苏省,常州市; a municipality names itself
//              twice: 北京市,北京市), or "中国" alone for a range the data
//              knows only by country;
//   cardType   the mobile carrier (中国移动, 中国联通, 中国电信, ...);
//   areaCode   the city's area code (0519), where the data names one.
// Fields it cannot fill are left empty; the number is left as it was. Any
// thread may call it.
#pragma once

#include <cstdint>

#include "common/records.h"

#define FERROW_API __attribute__((visibility("default")))

extern "C" {
// 0, or -1 when the look-up data could not be set up.
FERROW_API int32_t InitGSD(void);
// 1 when a location was found, 0 when not (the texts then stay empty), -1
// for a null record.
FERROW_API int32_t GetGSD(marlo::HomeLocationRecord* record);
FERROW_API void CloseGSD(void);
}
