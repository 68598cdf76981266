/*
 * Builds an X.509 certificate with a fresh P-256 key in memory, returns both as PEM text, and
 * writes such text to files. MakeCertificate fills in the serial, validity, subject and public
 * key, then picks the signer: the issuer's certificate and key read back from PEM, or the new
 * certificate and key themselves. Extensions depend on whether a CA is requested, and the
 * signature uses SHA-256 with the signer's key. Every OpenSSL object is held in an Owned pointer,
 * so a Check that throws frees whatever was made so far.
 */
#include "server/tls/certificate_maker.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509v3.h>
#include <unistd.h>

#include <memory>
#include <stdexcept>

namespace marlo::topupd {
namespace {

// Turns an OpenSSL free function into a deleter type, so that unique_ptr can own each kind of
// OpenSSL object.
template <auto Free>
struct Freer {
  template <typename T>
  void operator()(T* p) const { Free(p); }
};
template <typename T, auto Free>
using Owned = std::unique_ptr<T, Freer<Free>>;

void Check(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(std::string("certificate: ") + what + " failed");
}

// Copies out what a memory BIO holds; the bytes themselves stay owned by the BIO.
std::string ToText(BIO* bio) {
  char* data = nullptr;
  const long size = BIO_get_mem_data(bio, &data);
  return std::string(data, static_cast<size_t>(size));
}

Owned<EVP_PKEY, EVP_PKEY_free> ReadKey(const std::string& pem) {
  // The memory BIO only borrows pem's bytes, so pem must outlive it.
  Owned<BIO, BIO_free_all> in(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())));
  Owned<EVP_PKEY, EVP_PKEY_free> key(PEM_read_bio_PrivateKey(in.get(), nullptr, nullptr, nullptr));
  Check(key != nullptr, "reading the issuer key");
  return key;
}

Owned<X509, X509_free> ReadCertificate(const std::string& pem) {
  Owned<BIO, BIO_free_all> in(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())));
  Owned<X509, X509_free> cert(PEM_read_bio_X509(in.get(), nullptr, nullptr, nullptr));
  Check(cert != nullptr, "reading the issuer certificate");
  return cert;
}

void AddExtension(X509* cert, X509* issuer, int nid, const std::string& value) {
  X509V3_CTX ctx;
  // No configuration database is used, so each value must be a plain extension string rather than
  // a reference to a config section.
  X509V3_set_ctx_nodb(&ctx);
  // Issuer and subject are both set so that the key identifier extensions can be computed from
  // them.
  X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
  Owned<X509_EXTENSION, X509_EXTENSION_free> ext(X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.c_str()));
  Check(ext != nullptr && X509_add_ext(cert, ext.get(), -1) == 1, "adding an extension");
}

std::string AltNames(const std::vector<std::string>& hosts) {
  std::string names;
  for (const std::string& h : hosts) {
    unsigned char address[16];
    const bool literal = inet_pton(AF_INET, h.c_str(), address) == 1 || inet_pton(AF_INET6, h.c_str(), address) == 1;
    names += (names.empty() ? "" : ",") + std::string(literal ? "IP:" : "DNS:") + h;
  }
  return names;
}

}  // namespace

Pem MakeCertificate(const CertificateRequest& request, const Pem* issuer) {
  Owned<EVP_PKEY, EVP_PKEY_free> key(EVP_EC_gen("P-256"));
  Check(key != nullptr, "making a key");
  Owned<X509, X509_free> cert(X509_new());
  Check(cert != nullptr, "making a certificate");
  // Version value 2 means X.509 v3, which the extensions below require.
  X509_set_version(cert.get(), 2);
  unsigned char serial[16];
  Check(RAND_bytes(serial, sizeof serial) == 1, "drawing a serial number");
  // Clearing the top bit keeps the 128-bit serial positive as a DER integer.
  serial[0] &= 0x7f;
  Owned<BIGNUM, BN_free> serialNumber(BN_bin2bn(serial, sizeof serial, nullptr));
  BN_to_ASN1_INTEGER(serialNumber.get(), X509_get_serialNumber(cert.get()));
  // Offsets are seconds from now: the defaults of -3600 and ten years make it valid from an hour
  // ago.
  X509_gmtime_adj(X509_getm_notBefore(cert.get()), request.validFromSeconds);
  X509_gmtime_adj(X509_getm_notAfter(cert.get()), request.validToSeconds);
  X509_NAME* name = X509_get_subject_name(cert.get());
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8,
                             reinterpret_cast<const unsigned char*>(request.commonName.c_str()), -1, -1, 0);
  X509_set_pubkey(cert.get(), key.get());

  Owned<EVP_PKEY, EVP_PKEY_free> issuerKey;
  Owned<X509, X509_free> issuerCert;
  if (issuer != nullptr) {
    issuerKey = ReadKey(issuer->key);
    issuerCert = ReadCertificate(issuer->certificate);
  }
  // When self-signed, the certificate is its own signer, so its issuer name equals its subject
  // name.
  X509* signer = issuer != nullptr ? issuerCert.get() : cert.get();
  X509_set_issuer_name(cert.get(), X509_get_subject_name(signer));
  AddExtension(cert.get(), signer, NID_basic_constraints, request.ca ? "critical,CA:TRUE" : "critical,CA:FALSE");
  AddExtension(cert.get(), signer, NID_key_usage,
               request.ca ? "critical,keyCertSign,cRLSign" : "critical,digitalSignature");
  AddExtension(cert.get(), signer, NID_subject_key_identifier, "hash");
  // Only a certificate with an issuer names that issuer's key.
  if (issuer != nullptr) AddExtension(cert.get(), signer, NID_authority_key_identifier, "keyid");
  // Only leaf certificates are limited to TLS server use.
  if (!request.ca) AddExtension(cert.get(), signer, NID_ext_key_usage, "serverAuth");
  if (!request.hosts.empty()) AddExtension(cert.get(), signer, NID_subject_alt_name, AltNames(request.hosts));
  Check(X509_sign(cert.get(), issuer != nullptr ? issuerKey.get() : key.get(), EVP_sha256()) > 0, "signing");

  Pem out;
  Owned<BIO, BIO_free_all> keyText(BIO_new(BIO_s_mem()));
  // The key is written with no cipher, so the PEM is unencrypted; WritePemFile's secret flag gives
  // such files mode 0600.
  Check(PEM_write_bio_PrivateKey(keyText.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) == 1,
        "writing the key");
  out.key = ToText(keyText.get());
  Owned<BIO, BIO_free_all> certText(BIO_new(BIO_s_mem()));
  Check(PEM_write_bio_X509(certText.get(), cert.get()) == 1, "writing the certificate");
  out.certificate = ToText(certText.get());
  return out;
}

bool WritePemFile(const std::string& path, const std::string& text, bool secret) {
  // The mode applies only when the file is created; an existing file keeps its permissions and is
  // truncated.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, secret ? 0600 : 0644);
  if (fd < 0) return false;
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    // A short write continues from where it stopped; a return of 0 or an error ends the loop and
    // makes the result false.
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  // close runs even after a failed write, and a failing close also makes the result false.
  return ::close(fd) == 0 && done == text.size();
}

}  // namespace marlo::topupd
