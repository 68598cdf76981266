// Socket helpers for the loopback servers and bare clients of the tests and
// benchmarks: everything on 127.0.0.1, blocking sockets, Brevik frames read by
// the length their header announces.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace marlo::testsupport {

// A TCP socket bound to 127.0.0.1 on a port the system picks, which goes into
// *port, and not listening: a connection to it is refused. -1 when the system
// refuses.
int BindToLoopback(int* port);
// The same, listening.
int ListenOnLoopback(int backlog, int* port);

// A blocking TCP connection to 127.0.0.1:port, small writes sent at once (no
// Nagle delay), from the loopback address `from` when given (127.x.y.z);
// -1 when the connection is refused.
int ConnectToLoopback(int port, const char* from = nullptr);

// Reads exactly n bytes; false at end of stream or on an error.
bool ReadAll(int fd, uint8_t* out, size_t n);
// Writes all n bytes; false when the peer is gone.
bool WriteAll(int fd, const void* data, size_t n);

// Reads one frame, header and payload, into frame by the payload length its
// header announces. False at end of stream, or when the length is over the
// frame limit (the rest of the frame is then left unread).
bool ReadFrameBytes(int fd, std::vector<uint8_t>& frame);

}  // namespace marlo::testsupport
