// The libraries the programs are shipped with, and their licences.
#pragma once

#include <vector>

namespace marlo::help {

struct ShippedLibrary {
  const char* name;
  const char* use;      // what the programs use it for
  const char* licence;
  const char* package;  // the Debian package whose copyright file holds the full text
};

const std::vector<ShippedLibrary>& ShippedLibraries();

}  // namespace marlo::help
