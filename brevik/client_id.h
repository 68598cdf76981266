// The client id every frame carries: 16 random bytes drawn once per process and
// shared by all its connections, so that the server can tie a login to every
// connection of the same client.
#pragma once

#include <array>
#include <cstdint>

namespace marlo {

using ClientId = std::array<uint8_t, 16>;

// This process's id; drawn on first use (thread-safe), the same ever after in
// this process (a child made by fork draws its own).
const ClientId& ProcessClientId();

}  // namespace marlo
