// Runs a child program until it says it has reached the moment a test wants
// (it prints "ready" on a line of its own), then kills it outright, as a
// power cut or a crash would end a counter.
#pragma once

#include <string>
#include <vector>

namespace marlo::test {

// False when the child could not be started, never said "ready", or did not
// die of the kill (it ended on its own first).
bool KillWhenReady(const std::string& program, const std::vector<std::string>& args);

}  // namespace marlo::test
