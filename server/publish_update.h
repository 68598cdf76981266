// Publishing a new version of the client on the update port: every file of a
// folder (with its sub-folders) goes into the update folder in parts named
// after their SHA-256, and UpdateTime.ini, written last, lists them with the
// publication time (common/update_manifest.h). Clients whose installed
// version is older than that time are offered the update at their next login.
#pragma once

#include <string>

namespace marlo::topupd {

struct Options;

// What was published, for the server's operator; false with *error when
// nothing was (UpdateTime.ini is then left as it was).
bool PublishUpdate(const Options& options, std::string* summary, std::string* error);

}  // namespace marlo::topupd
