// Certificates for tests, made with the server's own certificate maker: a
// test CA and a server certificate for the loopback addresses, made once per
// test process, and sets for the refusals (an unknown CA, an expired
// certificate, one for another host).
#pragma once

#include <string>

typedef struct ssl_ctx_st SSL_CTX;

namespace marlo::test {

struct CertificateFiles {
  std::string caFile;       // the CA a client must trust to accept the server
  std::string certificate;  // the server's certificate
  std::string key;          // its key
};

enum class CertificateKind { Trusted, UnknownCa, Expired, OtherHost };

// The files of a kind; made on first use in a folder of this process,
// removed at its exit. Trusted and the others share one CA, except UnknownCa,
// whose certificate comes from a CA no client trusts.
const CertificateFiles& TestCertificates(CertificateKind kind = CertificateKind::Trusted);

// A server context with the Trusted certificate, for loopback servers of the
// tests that speak TLS themselves; made once, kept for the process.
SSL_CTX* TestServerContext();

// Points this process's transport (the library's and the test's own) at the
// test CA, or at plain TCP.
void UseTestTransport(bool plaintext);

}  // namespace marlo::test
