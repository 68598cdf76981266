// Command-line options: what each flag sets, and the refusals of bad values.
#include <gtest/gtest.h>

#include "server/options.h"

namespace marlo::topupd {
namespace {

// One parse sets nearly every flag. The expectations show that "--carrier-fail-digit none" becomes
// -1, that "--demo" turns on code logging but not reset, and that "--sync normal" leaves fullSync
// off.
TEST(TopupdOptions, FlagsSetTheirValues) {
  std::string error;
  const auto o = ParseOptions({"--db", "x.db", "--port", "0", "--message-port", "1",
                               "--update-port", "2", "--dialect", "named",
                               "--same-number-minutes", "0", "--carrier-delay-ms", "50",
                               "--carrier-fail-digit", "none", "--demo", "--sync", "normal"},
                              &error);
  ASSERT_TRUE(o) << error;
  EXPECT_EQ(o->dbPath, "x.db");
  EXPECT_EQ(o->mainPort, 0);
  EXPECT_EQ(o->messagePort, 1);
  EXPECT_EQ(o->updatePort, 2);
  EXPECT_TRUE(o->namedDialect);
  EXPECT_EQ(o->sameNumberMinutes, 0);
  EXPECT_EQ(o->carrierDelayMs, 50);
  EXPECT_EQ(o->carrierFailDigit, -1);
  EXPECT_TRUE(o->demo);
  EXPECT_FALSE(o->demoReset) << "--demo keeps an existing demo database";
  EXPECT_TRUE(o->logVerificationCodes) << "the demo always logs its codes";
  EXPECT_FALSE(o->fullSync);
  EXPECT_FALSE(o->insecurePlaintext) << "TLS unless asked otherwise";

  // The certificate and key are given together. A certificate alone is refused in the bad-values
  // test below.
  const auto tls = ParseOptions({"--tls-cert", "c.pem", "--tls-key", "k.pem"}, &error);
  ASSERT_TRUE(tls) << error;
  EXPECT_EQ(tls->tlsCertificate, "c.pem");
  EXPECT_EQ(tls->tlsKey, "k.pem");

  // "--demo-reset" implies "--demo": both fields come out set.
  const auto reset = ParseOptions({"--demo-reset"}, &error);
  ASSERT_TRUE(reset) << error;
  EXPECT_TRUE(reset->demo && reset->demoReset);
}

TEST(TopupdOptions, DefaultsAreTheNetworksPorts) {
  // A null error pointer is accepted when parsing succeeds, and an empty argument list yields the
  // defaults checked below.
  const auto o = ParseOptions({}, nullptr);
  ASSERT_TRUE(o);
  EXPECT_EQ(o->mainPort, 8699);
  EXPECT_EQ(o->messagePort, 8799);
  EXPECT_EQ(o->updatePort, 8695);
  EXPECT_FALSE(o->namedDialect);
  EXPECT_FALSE(o->demo);
}

TEST(TopupdOptions, BadValuesAreRefusedWithAReason) {
  // Each entry must fail on its own and fill in the error. The cases are an out-of-range port,
  // trailing letters, a missing value, an unknown dialect or flag, a negative minute count, an
  // empty path, a lone certificate, and plaintext combined with TLS files.
  const std::vector<std::vector<std::string>> bad = {
      {"--port", "70000"}, {"--port", "12a"}, {"--port"},           {"--dialect", "sql"},
      {"--carrier-fail-digit", "12"},        {"--same-number-minutes", "-1"}, {"--frobnicate"},
      {"--db", ""},
      {"--tls-cert", "c.pem"},  // without its key
      {"--insecure-plaintext", "--tls-cert", "c.pem", "--tls-key", "k.pem"}};
  for (const auto& args : bad) {
    std::string error;
    // args[0] labels the failing case; every entry has at least one element, so the index is in
    // range.
    EXPECT_FALSE(ParseOptions(args, &error)) << args[0];
    EXPECT_FALSE(error.empty()) << args[0];
  }
}

}  // namespace
}  // namespace marlo::topupd
