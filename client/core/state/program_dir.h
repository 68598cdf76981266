// The directory of the running program: the base of the client's files
// (CliSet.ini, System.ini, NUMVOICE/, DRJF.xml, clidata.db ...).
#pragma once

#include <string>

namespace marlo {

// Without a trailing slash. Taken from the application object when there is
// one, else from the executable's own path.
std::string ProgramDirectory();

// dir + "/" + name; name alone when dir is empty.
std::string JoinPath(const std::string& dir, const std::string& name);

}  // namespace marlo
