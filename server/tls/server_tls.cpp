#include "server/tls/server_tls.h"

#include <openssl/ssl.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>

#include "server/tls/certificate_maker.h"

namespace marlo::topupd {

std::optional<TlsFiles> DemoCertificates(const std::string& folder, std::string* error) {
  namespace fs = std::filesystem;
  const std::string dir = folder.empty() ? "." : folder;
  const std::string caPath = dir + "/" + kDemoCaFile;
  TlsFiles files{dir + "/demo-server.pem", dir + "/demo-server.key"};
  std::error_code ec;
  if (fs::exists(caPath, ec) && fs::exists(files.certificate, ec) && fs::exists(files.key, ec)) return files;
  try {
    const Pem ca = MakeCertificate({"topupd demo CA", {}, true}, nullptr);
    std::vector<std::string> hosts = {"localhost", "127.0.0.1", "::1"};
    char name[256] = {};
    if (gethostname(name, sizeof name - 1) == 0 && name[0] != '\0' && std::string(name) != "localhost") {
      hosts.emplace_back(name);
    }
    const Pem server = MakeCertificate({"topupd demo server", hosts, false}, &ca);
    // The server's files first: a CA file without them would be taken for a complete set.
    if (!WritePemFile(files.key, server.key, true) || !WritePemFile(files.certificate, server.certificate, false) ||
        !WritePemFile(caPath, ca.certificate, false)) {
      if (error != nullptr) *error = "cannot write the demo certificates in " + dir;
      return std::nullopt;
    }
  } catch (const std::exception& e) {
    if (error != nullptr) *error = e.what();
    return std::nullopt;
  }
  return files;
}

std::unique_ptr<asio::ssl::context> ServerTlsContext(const TlsFiles& files, std::string* error) {
  auto ctx = std::make_unique<asio::ssl::context>(asio::ssl::context::tls_server);
  SSL_CTX* native = ctx->native_handle();
  SSL_CTX_set_min_proto_version(native, TLS1_3_VERSION);
  SSL_CTX_set_max_proto_version(native, TLS1_3_VERSION);
  // No session tickets: after the handshake the server sends nothing
  // unasked, so that a client can tell a closed idle connection by its end
  // of stream.
  SSL_CTX_set_num_tickets(native, 0);
  // An idle connection holds no record buffers: OpenSSL takes them for a
  // record and gives them back when it is through.
  SSL_CTX_set_mode(native, SSL_MODE_RELEASE_BUFFERS);
  std::error_code ec;
  ctx->use_certificate_chain_file(files.certificate, ec);
  if (ec) {
    if (error != nullptr) *error = "TLS certificate " + files.certificate + ": " + ec.message();
    return nullptr;
  }
  ctx->use_private_key_file(files.key, asio::ssl::context::pem, ec);
  if (!ec && SSL_CTX_check_private_key(native) != 1) ec = std::make_error_code(std::errc::invalid_argument);
  if (ec) {
    if (error != nullptr) *error = "TLS key " + files.key + ": " + ec.message() + " (or it does not match the certificate)";
    return nullptr;
  }
  return ctx;
}

}  // namespace marlo::topupd
