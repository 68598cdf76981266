// Ferrow, the home-location component, as the program uses it: the module
// libferrow.so beside the program, loaded when the first home-location worker
// starts (it brings libphonenumber, its geocoding data, ICU and protobuf).
// The three calls behave as Ferrow's InitGSD, GetGSD and CloseGSD; without
// the module they report it once on stderr, and look-ups find nothing.
#pragma once

#include <cstdint>

#include "common/records.h"

namespace marlo {

// 0, or -1 when the module or its look-up data could not be set up.
int32_t InitFerrow();
// 1 when a location was found, 0 when not (the module missing included), -1
// for a null record.
int32_t LookUpFerrow(HomeLocationRecord* record);
// Pairs with every InitFerrow, the failed ones included.
void CloseFerrow();

}  // namespace marlo
