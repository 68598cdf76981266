// The TLS every port of the server speaks: TLS 1.3 only, with the certificate
// and key the options name, or with the demo's own certificates.
#pragma once

#include <asio/ssl/context.hpp>

#include <memory>
#include <optional>
#include <string>

namespace marlo::topupd {

struct TlsFiles {
  std::string certificate;  // PEM: the server certificate, optionally followed by its chain
  std::string key;          // PEM: its private key
};

// The demo's files in folder: demo-ca.pem (what clients trust), and the
// server's demo-server.pem and demo-server.key, signed by that CA. Made on
// first use and kept; the CA's key is not kept. nullopt and the reason on failure.
std::optional<TlsFiles> DemoCertificates(const std::string& folder, std::string* error);
inline constexpr char kDemoCaFile[] = "demo-ca.pem";

// A server context with the files loaded; nullptr and the reason on failure.
std::unique_ptr<asio::ssl::context> ServerTlsContext(const TlsFiles& files, std::string* error);

}  // namespace marlo::topupd
