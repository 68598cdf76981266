#include "brevik/client_id.h"

#include <cerrno>
#include <random>
#include <sys/random.h>

namespace marlo {
namespace {

ClientId DrawClientId() {
  ClientId id{};
  size_t got = 0;
  while (got < id.size()) {
    const ssize_t r = getrandom(id.data() + got, id.size() - got, 0);
    if (r > 0) {
      got += static_cast<size_t>(r);
    } else if (r < 0 && errno != EINTR) {
      break;  // a kernel without getrandom: fall back below
    }
  }
  if (got < id.size()) {
    std::random_device device;
    for (size_t i = got; i < id.size(); ++i) id[i] = static_cast<uint8_t>(device());
  }
  return id;
}

}  // namespace

const ClientId& ProcessClientId() {
  static const ClientId id = DrawClientId();
  return id;
}

}  // namespace marlo
