// The clerk's files in the program's directory: what the counter keeps of its
// own work (the local database with its sale journal and marketplace orders,
// the settings, the installation's key, the receipt design, printed receipts
// and the grids' saved layouts). They belong to the clerk, not to a version
// of the program: publishing a version leaves them out, and the updater never
// replaces or removes one, whatever a list says. The program's stock copies
// of two of them travel as templates instead (templates/ beside the program),
// copied into place only where the clerk has none.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace marlo::updatekit {

struct ClerkFile {
  // Under the program's directory. A path ending in "/" stands for the folder
  // and all it holds; one "*" in the name stands for any text.
  const char* path;
  // The shipped stock copy under the program's directory, or nullptr.
  const char* stock;
};

// The list, in one place for the program, the updater and the publisher.
std::span<const ClerkFile> ClerkFiles();

// Whether a path under the program's directory ("Report/PayMoney.rpt") is one
// of the clerk's files. Names compare without regard to case, so that a list
// cannot reach one by spelling it differently.
bool IsClerkFile(std::string_view path);

// Copies the stock copy of each of the clerk's files that has one into place
// where the clerk has none yet (the first start), never over one that
// exists. The reasons of those that could not be made, "" when all could.
std::string PlaceMissingClerkFiles(const std::string& programDir);

}  // namespace marlo::updatekit
