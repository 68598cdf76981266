#include "silent_server.h"

namespace marlo::test {

SilentServer::SilentServer() : port_(listener_.emplace(nullptr).port()) {}

SilentServer::~SilentServer() = default;

void SilentServer::close() { listener_.reset(); }

}  // namespace marlo::test
