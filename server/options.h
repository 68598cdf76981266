// Command-line options of topupd.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace marlo::topupd {

struct Options {
  std::string dbPath = "topupd.db";
  std::string bindAddress = "0.0.0.0";
  int mainPort = 8699;
  int messagePort = 8799;
  int updatePort = 8695;
  bool namedDialect = false;          // the login reply's byte 674: '0' numeric, '1' named
  int sameNumberMinutes = 10;         // 0 turns the same-number rule off
  int carrierDelayMs = 3000;          // each step of the simulated carrier
  int carrierFailDigit = 4;           // top-ups of numbers ending in it fail; -1 none
  bool demo = false;                  // serve the demo database at dbPath, seeded when missing
  bool demoReset = false;             // with demo: a fresh seed in place of an existing demo database
  bool logVerificationCodes = false;  // always on with --demo
  int idleTimeoutSeconds = 900;       // a connection silent this long is closed
  int frameTimeoutMs = 30000;         // a frame begun must be complete within this
  int loginIdleSeconds = 10;          // the idle limit of a connection before its login
  int sendTimeoutMs = 10000;          // a reply must be taken by the peer within this
  int maxPerAddress = 100;            // connections from one peer address
  int maxConnections = 15000;         // connections at all (also bounded by the descriptors)
  int handlerThreads = 8;             // threads running requests and their database work
  int testKillInsideSale = 0;         // tests only: die inside the Nth sale (fault_point.h)
  std::vector<int> testDropSaleReplies;  // tests only: no reply to these sales (fault_point.h)
  bool fullSync = true;
  std::string updateDir;              // update files; empty: "updates" beside the database
  int pageSize = 20;                  // rows of one page of the record windows
  std::string publishDir;             // publish this folder as a new client version, then exit
  std::string updateTime;             // its publication time; empty: now
  std::string tlsCertificate;         // PEM certificate (and chain) every port serves
  std::string tlsKey;                 // its private key
  bool insecurePlaintext = false;     // tests only: no TLS at all
  bool help = false;
};

// The options, or nullopt with the reason in *error.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string* error);

std::string UsageText();

// Where the update files are: --update-dir, or "updates" beside the database.
std::string UpdateFolder(const Options& options);

// The folder of the database ("." when the path names none).
std::string DatabaseFolder(const Options& options);

}  // namespace marlo::topupd
