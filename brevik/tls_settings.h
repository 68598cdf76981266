// How every connection of this process is secured: TLS 1.3 with the server's
// certificate verified against the system's trust store and, when named, a CA
// file of our own; or no TLS at all, for tests against a server started with
// --insecure-plaintext. Process-wide; a change applies to the next connect.
#pragma once

#include <memory>
#include <string>

typedef struct ssl_ctx_st SSL_CTX;

namespace marlo {

struct TlsSettings {
  std::string caFile;      // PEM file of further trusted CAs; empty: the system's store only
  bool plaintext = false;  // tests only: frames travel in clear
};

void SetTlsSettings(TlsSettings settings);
TlsSettings CurrentTlsSettings();

// Why a secured connection could not be made, coarse enough to tell the operator.
enum class TlsFailure : int {
  None = 0,
  Untrusted = 1,    // the certificate does not chain to a trusted CA
  Expired = 2,      // the certificate (or one of its chain) has expired or is not yet valid
  WrongHost = 3,    // the certificate names another host or address
  Handshake = 4,    // anything else: no TLS server there, protocol error, reset
  CaFile = 5,       // the configured CA file cannot be read
};

// The client context for the current settings (built once per settings);
// nullptr and the reason when the CA file cannot be loaded.
std::shared_ptr<SSL_CTX> ClientContext(std::string* why);

// Writes "brevik: <text>" to stderr unless it was the last line written, so
// that a client retrying the same server does not repeat itself.
void LogTlsFailureOnce(const std::string& text);

// Frees what the TLS library keeps for the calling thread. Called by a thread
// as its last act when nothing waits to join it (a QThread): otherwise the
// library frees it after the thread has been reported finished, and when the
// process exits at that moment its own clean-up frees the same memory again.
void ReleaseThreadTlsState();

}  // namespace marlo
