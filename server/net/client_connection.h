// One client connection: frames in, requests to the handler pool, replies
// out, one request at a time and in order. A single deadline timer watches
// whatever the connection waits for: the rest of a frame (from its first
// byte), the peer taking a reply, or the next request (short before a login).
// With TLS, the handshake comes first, under the deadline of a connection
// before its login; a peer that does not speak TLS is dropped at its first bytes.
// The TLS session runs over the non-blocking socket itself, its record
// buffers released while the connection is idle, so that an idle TLS
// connection holds little more than a plain one.
#pragma once

#include <asio/ip/tcp.hpp>
#include <asio/steady_timer.hpp>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "brevik/tls_stream.h"
#include "server/dispatch.h"

namespace marlo::topupd {

class Network;

class ClientConnection : public std::enable_shared_from_this<ClientConnection> {
 public:
  ClientConnection(Network& network, uint64_t id, asio::ip::tcp::socket socket, const DispatchTable& table,
                   std::string address, std::string peer);
  void Start();
  // Ends the connection with a log line (I/O thread only; once).
  void Close(const std::string& why);

 private:
  using Clock = std::chrono::steady_clock;
  void WaitForBytes();
  void WaitForSocket();
  // Waits until the socket is ready for what a TLS step asked, then calls then.
  void Await(TlsStream::Step step, void (ClientConnection::*then)());
  void Handshake();
  void SendMore();  // TLS: the rest of sending_
  bool ClaimClient(const ClientId& client);
  void OnReadable();
  void Continue();  // serve a complete frame in the buffer, or wait for more bytes
  void Serve(size_t frameSize, const ClientId& client, std::vector<uint8_t> payload);
  void Reply(const ClientId& client, Outcome outcome, size_t frameSize);
  void Done(size_t frameSize);
  void Deadline(Clock::time_point when, const char* why);

  Network& network_;
  const uint64_t id_;  // the network's number for it
  asio::ip::tcp::socket socket_;
  // The TLS session over socket_; nullptr when the server speaks plain TCP.
  std::unique_ptr<TlsStream> tls_;
  asio::steady_timer timer_;
  uint64_t timerGeneration_ = 0;
  const DispatchTable& table_;
  const std::string address_;
  const std::string peer_;
  std::vector<uint8_t> buffer_;
  std::vector<uint8_t> sending_;
  size_t sent_ = 0;            // TLS: bytes of sending_ taken by the session
  size_t replyingTo_ = 0;      // the size of the request frame being answered
  Clock::time_point frameStart_{};
  Clock::time_point idleUntil_{};
  bool served_ = false;
  bool loggedIn_ = false;
  bool closed_ = false;
  bool claimed_ = false;  // claimedId_ counts this connection in the network's ClientAddresses
  ClientId claimedId_{};
};

}  // namespace marlo::topupd
