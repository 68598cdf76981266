/*
 * Wraps the home-location module, which is loaded on demand: the three calls load it on first use
 * and forward to it, and a look-up without the module clears the record's location fields and
 * reports nothing found.
 */
#include "client/core/workers/ferrow_module.h"

#include <cstring>

#include "client/core/state/program_dir.h"
#include "client/core/workers/on_demand_library.h"
#include "ferrow/ferrow.h"

namespace marlo {
namespace {

constexpr char kFerrowModule[] = "libferrow.so";
constexpr char kWithoutFerrow[] = "numbers outside the local table get no home location";

struct Ferrow {
  OnDemandLibrary library{JoinPath(ProgramDirectory(), kFerrowModule)};
  decltype(InitGSD)* init = library.resolve("InitGSD");
  decltype(GetGSD)* get = library.resolve("GetGSD");
  decltype(CloseGSD)* close = library.resolve("CloseGSD");
};

// Null until it loads with all three functions.
Ferrow* Module() {
  // One instance for the process, so the module is opened once, whichever call comes first.
  static Ferrow ferrow;
  return ferrow.library.available(kWithoutFerrow) ? &ferrow : nullptr;
}

}  // namespace

int32_t InitFerrow() {
  Ferrow* f = Module();
  return f ? f->init() : -1;
}

int32_t LookUpFerrow(HomeLocationRecord* record) {
  // A null record is refused before the module is ever loaded.
  if (!record) return -1;
  if (Ferrow* f = Module()) return f->get(record);
  // As Ferrow leaves a number it does not know.
  std::memset(record->location, 0, sizeof record->location);
  std::memset(record->cardType, 0, sizeof record->cardType);
  std::memset(record->areaCode, 0, sizeof record->areaCode);
  return 0;
}

void CloseFerrow() {
  if (Ferrow* f = Module()) f->close();
}

}  // namespace marlo
