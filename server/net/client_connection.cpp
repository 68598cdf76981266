/*
 * Drives one connection asynchronously on the network's I/O context: Start, then the TLS handshake
 * if there is one, then Continue. Continue either serves a complete buffered frame, or arms a
 * deadline and waits for bytes through WaitForBytes and OnReadable. A complete frame goes to the
 * handler pool in Serve, and its outcome comes back to the I/O thread in Reply. Done then drops
 * the answered frame and calls Continue again, so requests are taken one at a time. Each handler
 * holds a shared_ptr to the connection, keeping it alive until the last callback runs, and the
 * connection keeps the network's ClientAddresses claim and Admission login state in step.
 */
#include "server/net/client_connection.h"

#include <asio/post.hpp>
#include <asio/write.hpp>

#include "brevik/frame.h"
#include "server/log.h"
#include "server/net/network.h"

namespace marlo::topupd {

namespace {

// The largest request any command has is a few kilobytes (SQL texts are cut
// at 1023 bytes by the client); a bigger frame is refused before it is read,
// so that a client cannot make the server hold the transport's 16 MiB limit
// for each of its connections.
constexpr size_t kMaxRequestFrame = kFrameHeaderSize + 64 * 1024;

std::chrono::milliseconds Ms(int ms) { return std::chrono::milliseconds(ms); }

}  // namespace

ClientConnection::ClientConnection(Network& network, uint64_t id, asio::ip::tcp::socket socket,
                                   const DispatchTable& table, std::string address, std::string peer)
    : network_(network),
      id_(id),
      socket_(std::move(socket)),
      timer_(network.io_),
      table_(table),
      address_(std::move(address)),
      peer_(std::move(peer)) {
}

void ClientConnection::Start() {
  const ConnectionLimits& l = network_.limits_;
  // The first deadline is the shorter of the two limits. With the defaults of 10000 and 900000 ms,
  // a new connection has 10 s to finish the handshake and send a request that is served.
  idleUntil_ = Clock::now() + Ms(std::min(l.loginIdleMs, l.idleMs));
  if (network_.tls_ == nullptr) {
    // Without TLS, Continue on the empty buffer arms the idle deadline and starts reading.
    Continue();
    return;
  }
  tls_ = TlsStream::ForServer(network_.tls_->native_handle(), socket_.native_handle());
  if (!tls_) {
    Close("TLS session could not be set up");
    return;
  }
  Deadline(idleUntil_, "TLS handshake not completed in time");
  Handshake();
}

void ClientConnection::Handshake() {
  const TlsStream::Step step = tls_->Handshake();
  if (step == TlsStream::Step::Done) {
    Continue();
  } else if (step == TlsStream::Step::WantRead || step == TlsStream::Step::WantWrite) {
    Await(step, &ClientConnection::Handshake);
  } else {
    Close("TLS handshake failed: " + tls_->Reason());
  }
}

void ClientConnection::Await(TlsStream::Step step, void (ClientConnection::*then)()) {
  const auto wait = step == TlsStream::Step::WantWrite ? asio::ip::tcp::socket::wait_write
                                                       : asio::ip::tcp::socket::wait_read;
  socket_.async_wait(wait, [self = shared_from_this(), then](const std::error_code& ec) {
    // Close makes the pending wait complete. Checking closed_ first keeps the next step from
    // running on a closed connection.
    if (self->closed_) return;
    if (ec) {
      self->Close("error: " + ec.message());
      return;
    }
    (self.get()->*then)();
  });
}

bool ClientConnection::ClaimClient(const ClientId& client) {
  // A frame carrying the same id keeps the existing claim. A different id releases the old claim
  // first, so the connection never counts under two ids.
  if (claimed_ && client == claimedId_) return true;
  if (claimed_) network_.clients_.Release(claimedId_);
  claimed_ = false;
  std::string holder;
  if (!network_.clients_.Claim(client, address_, &holder)) {
    LogLine("peer=" + peer_ + " client=" + ShortClientId(client) + " refused: client id in use from " + holder);
    return false;
  }
  claimed_ = true;
  claimedId_ = client;
  return true;
}

void ClientConnection::Close(const std::string& why) {
  if (closed_) return;
  closed_ = true;
  if (claimed_) network_.clients_.Release(claimedId_);
  claimed_ = false;
  if (!why.empty()) LogLine("peer=" + peer_ + " connection closed: " + why);
  // Raising the generation makes any timer handler still queued return without acting.
  ++timerGeneration_;
  timer_.cancel();
  std::error_code ignored;
  socket_.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
  socket_.close(ignored);
  network_.Forget(id_);
}

void ClientConnection::Deadline(Clock::time_point when, const char* why) {
  // Each call replaces the previous deadline. A handler whose generation is older (say 5, after a
  // later call set 6) returns even if its wait ended without an error.
  const uint64_t generation = ++timerGeneration_;
  timer_.expires_at(when);
  timer_.async_wait([self = shared_from_this(), generation, why](const std::error_code& ec) {
    if (ec || generation != self->timerGeneration_) return;
    self->Close(why);
  });
}

void ClientConnection::WaitForBytes() {
  if (!tls_) {
    WaitForSocket();
    return;
  }
  // The session may hold decrypted bytes the socket no longer shows: read first.
  asio::post(network_.io_, [self = shared_from_this()] {
    if (!self->closed_) self->OnReadable();
  });
}

void ClientConnection::WaitForSocket() { Await(TlsStream::Step::WantRead, &ClientConnection::OnReadable); }

void ClientConnection::OnReadable() {
  // Read into one buffer of the I/O thread, so that a connection waiting for
  // bytes owns no read buffer of its own.
  static uint8_t chunk[64 * 1024];
  std::error_code ec;
  size_t n = 0;
  if (tls_) {
    const TlsStream::Step step = tls_->Read(chunk, sizeof chunk, &n);
    if (step == TlsStream::Step::WantRead || step == TlsStream::Step::WantWrite) {
      Await(step, &ClientConnection::OnReadable);
      return;
    }
    if (step == TlsStream::Step::Failed) {
      Close("TLS: " + tls_->Reason());
      return;
    }
    // A TLS close is handled as end of stream, like eof on a plain socket.
    if (step == TlsStream::Step::Closed) ec = asio::error::eof;
  } else {
    n = socket_.read_some(asio::buffer(chunk), ec);
    // The socket is non-blocking: having no data yet means waiting for readability, not an error.
    if (ec == asio::error::would_block || ec == asio::error::try_again) {
      WaitForSocket();
      return;
    }
  }
  if (ec) {
    // A peer that closes between frames after a served request gets no log line, because the
    // reason is empty.
    if (!buffer_.empty()) {
      Close("peer closed in the middle of a frame");
    } else {
      Close(served_ ? "" : "peer closed without a request");
    }
    return;
  }
  // frameStart_ marks the first byte of a frame. The frame deadline is measured from it, not from
  // the latest read.
  if (buffer_.empty()) frameStart_ = Clock::now();
  buffer_.insert(buffer_.end(), chunk, chunk + n);
  Continue();
}

void ClientConnection::Continue() {
  const FrameParse frame = ParseFrame(buffer_);
  if (frame.status == FrameStatus::Error) {
    Close("malformed frame: " + frame.error);
    return;
  }
  // The size test comes before the Incomplete test, so it also applies while the frame is still
  // arriving.
  if (frame.frameSize > kMaxRequestFrame) {
    Close("malformed frame: request of " + std::to_string(frame.frameSize) + " bytes is too large");
    return;
  }
  if (frame.status == FrameStatus::Incomplete) {
    if (buffer_.empty()) {
      // An empty buffer waits for the next request until idleUntil_. A partial frame must complete
      // within frameMs of its first byte.
      Deadline(idleUntil_, served_ ? "idle" : "connected but sent nothing");
    } else {
      Deadline(frameStart_ + Ms(network_.limits_.frameMs), "frame not completed in time");
    }
    WaitForBytes();
    return;
  }
  if (!ClaimClient(frame.clientId)) {
    // The reason is empty because ClaimClient has already logged the refusal.
    Close("");
    return;
  }
  // No deadline runs while the request is in the pool. Reply arms the send deadline, or Done leads
  // to the next wait.
  ++timerGeneration_;
  timer_.cancel();
  Serve(frame.frameSize, frame.clientId,
        std::vector<uint8_t>(frame.payload.begin(), frame.payload.end()));
}

void ClientConnection::Serve(size_t frameSize, const ClientId& client, std::vector<uint8_t> payload) {
  // The handler runs on pool_ and its result is posted back to io_, so connection state is only
  // touched on the I/O thread. self keeps the connection alive across both hops.
  asio::post(network_.pool_, [self = shared_from_this(), frameSize, client,
                              payload = std::move(payload)]() mutable {
    Network& network = self->network_;
    Outcome outcome = Dispatch(self->table_, network.services_, client, self->peer_, payload);
    asio::post(network.io_, [self = std::move(self), frameSize, client,
                             outcome = std::move(outcome)]() mutable {
      self->Reply(client, std::move(outcome), frameSize);
    });
  });
}

void ClientConnection::Reply(const ClientId& client, Outcome outcome, size_t frameSize) {
  // Close may have run while the request was in the pool; the outcome is then dropped.
  if (closed_) return;
  const ConnectionLimits& l = network_.limits_;
  const auto now = Clock::now();
  served_ = true;
  // Admission is told only when the login state changes.
  if (loggedIn_ != outcome.loggedIn) network_.admission_.SetLoggedIn(id_, outcome.loggedIn);
  loggedIn_ = outcome.loggedIn;
  // Before a login only requests the server actually serves keep the
  // connection open; refusals and unknown commands do not.
  if (loggedIn_) {
    idleUntil_ = now + Ms(l.idleMs);
  } else if (outcome.served) {
    idleUntil_ = now + Ms(std::min(l.loginIdleMs, l.idleMs));
  }
  // Without a reply, Done moves on to the next buffered frame at once.
  if (!outcome.send) {
    Done(frameSize);
    return;
  }
  const auto* bytes = reinterpret_cast<const uint8_t*>(outcome.bytes.data());
  sending_ = BuildFrame(client, {bytes, outcome.bytes.size()});
  Deadline(now + Ms(l.sendMs), "reply not taken in time");
  // replyingTo_ keeps the frame size for the write callback and for SendMore, which may resume
  // several times.
  replyingTo_ = frameSize;
  if (tls_) {
    sent_ = 0;
    SendMore();
    return;
  }
  asio::async_write(socket_, asio::buffer(sending_), [self = shared_from_this()](const std::error_code& ec, size_t) {
    if (self->closed_) return;
    if (ec) {
      self->Close("reply could not be sent");
      return;
    }
    self->Done(self->replyingTo_);
  });
}

void ClientConnection::SendMore() {
  // Each Write takes part of the frame. After a WantRead or WantWrite, SendMore resumes at sent_.
  while (sent_ < sending_.size()) {
    size_t put = 0;
    const TlsStream::Step step = tls_->Write(sending_.data() + sent_, sending_.size() - sent_, &put);
    if (step == TlsStream::Step::WantRead || step == TlsStream::Step::WantWrite) {
      Await(step, &ClientConnection::SendMore);
      return;
    }
    if (step != TlsStream::Step::Done) {
      Close("reply could not be sent");
      return;
    }
    sent_ += put;
  }
  Done(replyingTo_);
}

void ClientConnection::Done(size_t frameSize) {
  // Swapping with an empty vector releases the memory of sending_, which clear would keep.
  std::vector<uint8_t>().swap(sending_);
  // Only the answered frame is erased; bytes of a following frame that were already read stay.
  // frameStart_ restarts at now, so that following frame gets a full frameMs.
  buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(frameSize));
  if (buffer_.empty()) {
    // shrink_to_fit lets an idle connection give back its read buffer.
    buffer_.shrink_to_fit();
  } else {
    frameStart_ = Clock::now();
  }
  Continue();
}

}  // namespace marlo::topupd
