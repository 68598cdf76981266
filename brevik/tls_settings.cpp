/*
 * Keeps the process-wide TLS settings and the client context built from them in one mutex-guarded
 * state. SetTlsSettings replaces the settings and drops the context; ClientContext builds a new
 * one on its next call and hands out shared ownership, so connections holding an older context
 * keep it alive.
 */
#include "brevik/tls_settings.h"

#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/ssl.h>

#include <cstdio>
#include <mutex>

namespace marlo {
namespace {

struct State {
  std::mutex mutex;
  TlsSettings settings;
  std::shared_ptr<SSL_CTX> context;  // for settings; reset when they change
  std::string lastLogged;
};

State& Global() {
  // A function-local static, built on first use by whichever thread gets there first.
  static State state;
  return state;
}

std::string OpenSslError() {
  // Takes the oldest queued error and discards the rest, so a later call does not report a stale
  // one.
  const unsigned long e = ERR_get_error();
  ERR_clear_error();
  if (e == 0) return "unknown error";
  char text[256];
  ERR_error_string_n(e, text, sizeof text);
  return text;
}

std::shared_ptr<SSL_CTX> BuildContext(const TlsSettings& s, std::string* why) {
  std::shared_ptr<SSL_CTX> ctx(SSL_CTX_new(TLS_client_method()), SSL_CTX_free);
  if (!ctx) {
    *why = "cannot create a TLS context: " + OpenSslError();
    return nullptr;
  }
  // Minimum and maximum are both 1.3, so no other version is negotiated.
  SSL_CTX_set_min_proto_version(ctx.get(), TLS1_3_VERSION);
  SSL_CTX_set_max_proto_version(ctx.get(), TLS1_3_VERSION);
  SSL_CTX_set_verify(ctx.get(), SSL_VERIFY_PEER, nullptr);
  SSL_CTX_set_default_verify_paths(ctx.get());
  // The CA file is added to the default trust paths, not used in their place.
  if (!s.caFile.empty() && SSL_CTX_load_verify_locations(ctx.get(), s.caFile.c_str(), nullptr) != 1) {
    *why = "cannot read the CA file " + s.caFile + ": " + OpenSslError();
    return nullptr;
  }
  return ctx;
}

}  // namespace

void SetTlsSettings(TlsSettings settings) {
  State& g = Global();
  std::lock_guard lock(g.mutex);
  g.settings = std::move(settings);
  g.context.reset();
}

TlsSettings CurrentTlsSettings() {
  State& g = Global();
  std::lock_guard lock(g.mutex);
  return g.settings;
}

std::shared_ptr<SSL_CTX> ClientContext(std::string* why) {
  State& g = Global();
  std::lock_guard lock(g.mutex);
  // A failed build leaves the context empty, so the next call tries again and fills why again.
  if (!g.context) g.context = BuildContext(g.settings, why);
  return g.context;
}

void LogTlsFailureOnce(const std::string& text) {
  State& g = Global();
  std::lock_guard lock(g.mutex);
  if (text == g.lastLogged) return;
  g.lastLogged = text;
  std::fprintf(stderr, "brevik: %s\n", text.c_str());
}

void ReleaseThreadTlsState() { OPENSSL_thread_stop(); }

}  // namespace marlo
