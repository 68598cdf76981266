/*
 * Turns the command-line arguments into Options, checking each value's form and range and failing
 * on the first bad or unknown argument with a message naming the option. Arguments are read left
 * to right, a repeated option overwriting the earlier value, except --test-drop-sale-reply, which
 * collects every value. Rules between options are checked only after the whole list is read. The
 * file also holds the usage text and derives the update and database folders from dbPath.
 */
#include "server/options.h"

#include <charconv>

namespace marlo::topupd {

namespace {

// Accepts only when from_chars consumed the whole text and the value lies in [low, high]; *out is
// untouched otherwise. Example: "12x" stops before 'x' and fails, " 5" and "+5" fail since
// from_chars takes no leading space or plus, and "70000" with high 65535 fails the range.
bool ToInt(const std::string& text, int low, int high, int* out) {
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value < low || value > high) {
    return false;
  }
  *out = value;
  return true;
}

}  // namespace

// -h is accepted as well as --help, though only --help is listed here.
std::string UsageText() {
  return "usage: topupd [options]\n"
         "  --db PATH                 database file (default topupd.db)\n"
         "  --bind ADDRESS            address to listen on (default 0.0.0.0)\n"
         "  --port N                  main port (default 8699; 0 picks a free one)\n"
         "  --message-port N          message port (default 8799)\n"
         "  --update-port N           update file port (default 8695)\n"
         "  --dialect numeric|named   SQL dialect announced at login (default numeric)\n"
         "  --same-number-minutes N   minutes before the same number may be topped up\n"
         "                            again without confirmation (default 10, 0 off)\n"
         "  --carrier-delay-ms N      time of each step of the simulated carrier (default 3000)\n"
         "  --carrier-fail-digit D    top-ups of numbers ending in D fail and are refunded\n"
         "                            (default 4; 'none' for no failures)\n"
         "  --demo                    serve the demo database at --db: made and seeded when\n"
         "                            missing; an existing one is kept with every sale booked in\n"
         "                            it, any other file refused\n"
         "  --demo-reset              --demo from a fresh seed: an existing demo database is\n"
         "                            replaced (its sales are lost), its certificates kept\n"
         "  --verification-code-log   write verification codes to the log (always with --demo)\n"
         "  --idle-timeout-s N        close connections silent for N seconds (default 900)\n"
         "  --login-idle-s N          close connections without a login after N silent\n"
         "                            seconds, refused requests included (default 10)\n"
         "  --frame-timeout-ms N      a frame must be complete N ms after its first byte\n"
         "                            (default 30000)\n"
         "  --send-timeout-ms N       close connections that take no reply for N ms (default 10000)\n"
         "  --max-per-address N       connections from one address (default 100)\n"
         "  --max-connections N       connections at all (default 15000); at either cap a\n"
         "                            new connection takes the place of the oldest one not\n"
         "                            logged in, logged-in ones are never closed for it\n"
         "  --threads N               threads serving requests (default 8)\n"
         "  --sync full|normal        fsync every commit (full, default) or only at checkpoints\n"
         "  --update-dir PATH         folder of the update files (default: updates/ beside --db)\n"
         "  --page-size N             rows of one page of the record windows (default 20)\n"
         "  --test-kill-inside-sale N for crash tests only: SIGKILL inside the Nth sale\n"
         "  --test-drop-sale-reply N  for tests only: carry out the Nth sale, then close its\n"
         "                            connection without a reply (may be repeated)\n"
         "  --publish FOLDER          publish the files of FOLDER as a new client version in\n"
         "                            the update folder (UpdateTime.ini lists them), then exit\n"
         "  --update-time TIME        its publication time, \"YYYY-MM-DD hh:nn:ss\" (default now)\n"
         "  --tls-cert PATH           PEM certificate (and its chain) served on every port\n"
         "  --tls-key PATH            its private key (PEM)\n"
         "                            (with --demo and neither: demo certificates beside --db,\n"
         "                            made on first start; clients trust demo-ca.pem)\n"
         "  --insecure-plaintext      for tests only: no TLS, frames travel in clear\n"
         "  --help                    this text\n"
         "Prints \"topupd ready main=<port> message=<port> update=<port>\" once it listens.\n";
}

// Keeps the database path up to and including its last slash: "data/topupd.db" gives
// "data/updates", "topupd.db" gives "updates" and "/topupd.db" gives "/updates".
std::string UpdateFolder(const Options& options) {
  if (!options.updateDir.empty()) return options.updateDir;
  const size_t slash = options.dbPath.rfind('/');
  return slash == std::string::npos ? std::string("updates") : options.dbPath.substr(0, slash + 1) + "updates";
}

// Drops the last slash and what follows but keeps the root: "a/b/c.db" gives "a/b", "/c.db" gives
// "/" since a slash at 0 keeps one character, and "c.db" gives ".".
std::string DatabaseFolder(const Options& options) {
  const size_t slash = options.dbPath.rfind('/');
  return slash == std::string::npos ? std::string(".") : options.dbPath.substr(0, slash == 0 ? 1 : slash);
}

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string* error) {
  Options o;
  // Returns std::nullopt so that each return fail(...) leaves ParseOptions with no options.
  auto fail = [&](const std::string& why) {
    if (error != nullptr) *error = why;
    return std::nullopt;
  };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Consumes the next argument as this option's value by advancing i, so the loop skips it;
    // false when the option is the last argument, leaving *out as it was.
    auto value = [&](std::string* out) {
      if (i + 1 >= args.size()) return false;
      *out = args[++i];
      return true;
    };
    std::string v;
    // Shares v with the string options, so after a call v holds the raw text of the value just
    // read.
    auto intArg = [&](int low, int high, int* out) {
      return value(&v) && ToInt(v, low, high, out);
    };
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--demo") {
      o.demo = true;
    } else if (a == "--demo-reset") {
      // --demo-reset implies --demo, so code testing demo alone covers both.
      o.demo = o.demoReset = true;
    } else if (a == "--verification-code-log") {
      o.logVerificationCodes = true;
    } else if (a == "--db") {
      // An empty value is refused as well as a missing one, so dbPath is never left empty by the
      // parse.
      if (!value(&o.dbPath) || o.dbPath.empty()) return fail("--db needs a path");
    } else if (a == "--bind") {
      if (!value(&o.bindAddress) || o.bindAddress.empty()) return fail("--bind needs an address");
    } else if (a == "--port") {
      if (!intArg(0, 65535, &o.mainPort)) return fail("--port needs a port number 0-65535");
    } else if (a == "--message-port") {
      if (!intArg(0, 65535, &o.messagePort)) return fail("--message-port needs a port number 0-65535");
    } else if (a == "--update-port") {
      if (!intArg(0, 65535, &o.updatePort)) return fail("--update-port needs a port number 0-65535");
    } else if (a == "--dialect") {
      if (!value(&v) || (v != "numeric" && v != "named")) return fail("--dialect needs numeric or named");
      o.namedDialect = v == "named";
    } else if (a == "--same-number-minutes") {
      if (!intArg(0, 100000, &o.sameNumberMinutes)) return fail("--same-number-minutes needs minutes 0-100000");
    } else if (a == "--carrier-delay-ms") {
      if (!intArg(0, 3600000, &o.carrierDelayMs)) return fail("--carrier-delay-ms needs milliseconds 0-3600000");
    } else if (a == "--carrier-fail-digit") {
      if (!value(&v)) return fail("--carrier-fail-digit needs a digit or none");
      if (v == "none") {
        o.carrierFailDigit = -1;
      } else if (!ToInt(v, 0, 9, &o.carrierFailDigit) || v.size() != 1) {
        return fail("--carrier-fail-digit needs a digit or none");
      }
    } else if (a == "--idle-timeout-s") {
      // Every timeout starts at 1, so none can be turned off with 0, unlike --same-number-minutes
      // and --carrier-delay-ms.
      if (!intArg(1, 86400, &o.idleTimeoutSeconds)) return fail("--idle-timeout-s needs seconds 1-86400");
    } else if (a == "--login-idle-s") {
      if (!intArg(1, 86400, &o.loginIdleSeconds)) return fail("--login-idle-s needs seconds 1-86400");
    } else if (a == "--frame-timeout-ms") {
      if (!intArg(1, 3600000, &o.frameTimeoutMs)) return fail("--frame-timeout-ms needs milliseconds 1-3600000");
    } else if (a == "--send-timeout-ms") {
      if (!intArg(1, 3600000, &o.sendTimeoutMs)) return fail("--send-timeout-ms needs milliseconds 1-3600000");
    } else if (a == "--max-per-address") {
      if (!intArg(1, 1000000, &o.maxPerAddress)) return fail("--max-per-address needs a count 1-1000000");
    } else if (a == "--max-connections") {
      if (!intArg(1, 1000000, &o.maxConnections)) return fail("--max-connections needs a count 1-1000000");
    } else if (a == "--threads") {
      if (!intArg(1, 256, &o.handlerThreads)) return fail("--threads needs a count 1-256");
    } else if (a == "--test-kill-inside-sale") {
      // Starts at 1, so the default 0 comes only from not giving the option.
      if (!intArg(1, 1000000, &o.testKillInsideSale)) return fail("--test-kill-inside-sale needs a count");
    } else if (a == "--test-drop-sale-reply") {
      int nth = 0;
      // Each occurrence appends, so the option may be repeated; duplicates are kept as given.
      if (!intArg(1, 1000000, &nth)) return fail("--test-drop-sale-reply needs a count");
      o.testDropSaleReplies.push_back(nth);
    } else if (a == "--sync") {
      if (!value(&v) || (v != "full" && v != "normal")) return fail("--sync needs full or normal");
      o.fullSync = v == "full";
    } else if (a == "--update-dir") {
      if (!value(&o.updateDir) || o.updateDir.empty()) return fail("--update-dir needs a path");
    } else if (a == "--publish") {
      if (!value(&o.publishDir) || o.publishDir.empty()) return fail("--publish needs a folder");
    } else if (a == "--update-time") {
      if (!value(&o.updateTime) || o.updateTime.empty()) return fail("--update-time needs a time");
    } else if (a == "--tls-cert") {
      if (!value(&o.tlsCertificate) || o.tlsCertificate.empty()) return fail("--tls-cert needs a path");
    } else if (a == "--tls-key") {
      if (!value(&o.tlsKey) || o.tlsKey.empty()) return fail("--tls-key needs a path");
    } else if (a == "--insecure-plaintext") {
      o.insecurePlaintext = true;
    } else if (a == "--page-size") {
      if (!intArg(1, 10000, &o.pageSize)) return fail("--page-size needs rows 1-10000");
    } else {
      // Unknown arguments fail at once, even after --help, so --help does not skip the rest of the
      // checks.
      return fail("unknown option " + a);
    }
  }
  // Applied after the loop so --demo, or --demo-reset, forces code logging wherever it appears
  // among the arguments.
  if (o.demo) o.logVerificationCodes = true;
  // Either both paths are given or neither.
  if (o.tlsCertificate.empty() != o.tlsKey.empty()) return fail("--tls-cert and --tls-key go together");
  // Testing the certificate alone is enough: the check above has already made the key follow it.
  if (o.insecurePlaintext && !o.tlsCertificate.empty()) {
    return fail("--insecure-plaintext and --tls-cert exclude each other");
  }
  return o;
}

}  // namespace marlo::topupd
