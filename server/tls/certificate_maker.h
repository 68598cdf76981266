// Certificates made in-process with OpenSSL: the demo server's own CA and
// server certificate, and the tests' CAs and certificates (trusted, expired,
// for another host). Keys are P-256, quick to make.
#pragma once

#include <string>
#include <vector>

namespace marlo::topupd {

struct Pem {
  std::string key;          // PKCS#8 private key
  std::string certificate;  // X.509 certificate
};

struct CertificateRequest {
  std::string commonName;
  std::vector<std::string> hosts;  // subject alternative names: DNS names or literal addresses
  bool ca = false;
  long validFromSeconds = -3600;   // relative to now
  long validToSeconds = 10L * 365 * 24 * 3600;
};

// A new key and its certificate, signed by issuer (nullptr: self-signed).
// Throws std::runtime_error when OpenSSL fails.
Pem MakeCertificate(const CertificateRequest& request, const Pem* issuer);

// Writes text to path, readable by the owner only for keys. False on failure.
bool WritePemFile(const std::string& path, const std::string& text, bool secret);

}  // namespace marlo::topupd
