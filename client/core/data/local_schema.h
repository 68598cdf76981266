// The schema of the local database clidata.db, every table of it (number
// ranges, marketplace orders, the sale journal), as steps (schema_steps.h).
// Each connection to the file runs them at open, so whichever opens it first
// brings it to this version.
#pragma once

#include "client/core/data/schema_steps.h"

namespace marlo {

SchemaSteps LocalDatabaseSteps();

}  // namespace marlo
