// Publishing a new version of the client on the update port: every file of a
// folder (with its sub-folders) goes into the update folder in parts named
// after their SHA-256, and UpdateTime.ini, written last, lists them with the
// publication time (updatekit/update_manifest.h). Clients whose installed
// version is older than that time are offered the update at their next login.
//
// The clerk's files (updatekit/clerk_files.h) and the updater's own are left
// out: a folder the program has run in can be published as it is. Parts that
// neither the new list nor the one it replaces names are removed (the
// replaced one's stay for an update already fetching them).
#pragma once

#include <string>
#include <vector>

namespace marlo::topupd {

struct Options;

// What was published, for the server's operator, with a line for each file
// left out in *leftOut; false with *error when nothing was (UpdateTime.ini is
// then left as it was).
bool PublishUpdate(const Options& options, std::string* summary, std::vector<std::string>* leftOut,
                   std::string* error);

}  // namespace marlo::topupd
