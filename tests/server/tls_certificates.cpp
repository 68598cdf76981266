/*
 * Makes the test certificates lazily, under one lock. The first call creates a temporary folder
 * and a self-signed CA. Each kind is then made once, written as CA, certificate and key files, and
 * cached in a static store whose destructor deletes the folder at process exit. Every kind's
 * caFile is then pointed at the test CA, so clients trust it even when the server's chain comes
 * from another CA. TestServerContext and UseTestTransport both use the Trusted set.
 */
#include "tls_certificates.h"

#include <openssl/ssl.h>
#include <stdlib.h>

#include <filesystem>
#include <map>
#include <mutex>

#include "brevik/tls_settings.h"
#include "server/tls/certificate_maker.h"
#include "tessin/tessin.h"

namespace marlo::test {
namespace {

struct Store {
  std::string folder;
  topupd::Pem ca;
  std::map<CertificateKind, CertificateFiles> made;
  ~Store() {
    std::error_code ignored;
    if (!folder.empty()) std::filesystem::remove_all(folder, ignored);
  }
};

CertificateFiles Write(const std::string& folder, const std::string& name, const topupd::Pem& ca,
                       const topupd::Pem& server) {
  // File names come from the kind's name; for example "expired" gives expired-ca.pem, expired.pem
  // and expired.key in the store's folder.
  CertificateFiles f{folder + "/" + name + "-ca.pem", folder + "/" + name + ".pem", folder + "/" + name + ".key"};
  topupd::WritePemFile(f.caFile, ca.certificate, false);
  topupd::WritePemFile(f.certificate, server.certificate, false);
  topupd::WritePemFile(f.key, server.key, true);
  return f;
}

}  // namespace

const CertificateFiles& TestCertificates(CertificateKind kind) {
  static std::mutex mutex;
  static Store store;
  // The lock makes concurrent first calls share one folder and one CA. References returned into
  // the map stay valid because std::map does not move its elements when more are inserted.
  std::lock_guard lock(mutex);
  if (store.folder.empty()) {
    char pattern[] = "/tmp/marlo-test-tls-XXXXXX";
    store.folder = mkdtemp(pattern);
    store.ca = topupd::MakeCertificate({"marlo test CA", {}, true}, nullptr);
  }
  if (const auto it = store.made.find(kind); it != store.made.end()) return it->second;
  const std::vector<std::string> loopback = {"localhost", "127.0.0.1", "::1"};
  topupd::CertificateRequest server{"marlo test server", loopback, false};
  topupd::Pem issuer = store.ca;
  std::string name = "trusted";
  switch (kind) {
    case CertificateKind::Trusted:
      break;
    case CertificateKind::UnknownCa:
      issuer = topupd::MakeCertificate({"unknown CA", {}, true}, nullptr);
      name = "unknown-ca";
      break;
    case CertificateKind::Expired:
      // Both bounds are ten days and one day back, so the certificate's whole validity window lies
      // in the past.
      server.validFromSeconds = -10L * 24 * 3600;
      server.validToSeconds = -24L * 3600;
      name = "expired";
      break;
    case CertificateKind::OtherHost:
      server.hosts = {"counter.example.net", "192.0.2.7"};
      name = "other-host";
      break;
  }
  // For UnknownCa the server certificate is signed by the other CA, and the CA file written by
  // Write is that CA. The two lines below then replace caFile with the trusted test CA.
  CertificateFiles files = Write(store.folder, name, issuer, topupd::MakeCertificate(server, &issuer));
  // Clients always trust the test CA, whatever the server shows them.
  files.caFile = store.folder + "/trusted-ca.pem";
  topupd::WritePemFile(files.caFile, store.ca.certificate, false);
  return store.made.emplace(kind, files).first->second;
}

SSL_CTX* TestServerContext() {
  // The lambda runs once, on the first call, as a function-local static initializer. The context
  // requires TLS 1.3 and issues no session tickets.
  static SSL_CTX* const ctx = [] {
    const CertificateFiles& files = TestCertificates();
    SSL_CTX* c = SSL_CTX_new(TLS_server_method());
    SSL_CTX_set_min_proto_version(c, TLS1_3_VERSION);
    SSL_CTX_set_num_tickets(c, 0);
    SSL_CTX_use_certificate_chain_file(c, files.certificate.c_str());
    SSL_CTX_use_PrivateKey_file(c, files.key.c_str(), SSL_FILETYPE_PEM);
    return c;
  }();
  return ctx;
}

void UseTestTransport(bool plaintext) {
  // In plaintext mode an empty CA path is passed. The same choice goes to the library's transport
  // and to the test's own TLS settings.
  const std::string ca = plaintext ? std::string() : TestCertificates().caFile;
  SetTransportSecurity(ca.c_str(), plaintext);
  SetTlsSettings({ca, plaintext});
}

}  // namespace marlo::test
