// Which peer address each client id is connected from. A client id is the
// secret that ties a counter's connections to its login: while one address
// has a connection carrying it, a connection from another address carrying
// the same id is refused.
#pragma once

#include <cstddef>
#include <map>
#include <mutex>
#include <string>

#include "brevik/client_id.h"

namespace marlo::topupd {

class ClientAddresses {
 public:
  // Counts one more connection of client from address; false (and *holder
  // the address that has it) when another address holds the id.
  bool Claim(const ClientId& client, const std::string& address, std::string* holder);
  // One connection of client that claimed it has ended.
  void Release(const ClientId& client);

 private:
  struct Holder {
    std::string address;
    size_t connections = 0;
  };
  std::mutex mutex_;
  std::map<ClientId, Holder> held_;
};

}  // namespace marlo::topupd
