// The login window's rules that need no screen: server labels, the route
// script, the request and what a reply leaves in the state.
#include <gtest/gtest.h>

#include "client/core/state/client_state.h"
#include "client/shell/login/login_logic.h"
#include "client/shell/login/route_script.h"
#include "client/shell/login/server_labels.h"
#include "common/password_digest.h"

namespace marlo {
namespace {

// ServerLabels keeps three fixed labels for up to three addresses; from the fourth on, each
// address adds a numbered spare label before the local one. Six addresses give spares 1 to 3 at
// indexes 2 to 4.
TEST(ServerLabels, OneLabelPerAddressFromTheFourthOn) {
  EXPECT_EQ(ServerLabels(0), (QStringList{"网通服务器", "电信服务器", "本机"}));
  EXPECT_EQ(ServerLabels(3), (QStringList{"网通服务器", "电信服务器", "本机"}));
  EXPECT_EQ(ServerLabels(4), (QStringList{"网通服务器", "电信服务器", "备用服务器1", "本机"}));
  EXPECT_EQ(ServerLabels(6).size(), 6);
  EXPECT_EQ(ServerLabels(6)[4], "备用服务器3");
  const std::vector<std::string> list{"a", "b", "c"};
  // The index of the matching entry is returned, 2 for "c"; an address not in the list falls back
  // to 0.
  EXPECT_EQ(InitialServerLabel(list, "c"), 2);
  EXPECT_EQ(InitialServerLabel(list, "a"), 0);
  EXPECT_EQ(InitialServerLabel(list, "x"), 0);
}

// Each octet before the first "0" octet gives 255 and the rest give 0. A leading zero octet, or
// any count of octets other than four, gives an empty mask. "00" is compared as text, so it counts
// as non-zero.
TEST(RouteScript, MaskFromTheNetworksZeroOctets) {
  const std::pair<const char*, const char*> cases[] = {
      {"10.0.0.0", "255.0.0.0"},        {"192.168.1.0", "255.255.255.0"}, {"172.16.0.0", "255.255.0.0"},
      {"1.2.3.4", "255.255.255.255"},   {"0.10.0.0", ""},                 {"10.0.0", ""},
      {"10.0.0.0.0", ""},               {"", ""},                         {"10.00.0.0", "255.255.0.0"},
  };
  for (const auto& [network, mask] : cases) EXPECT_EQ(MaskOfNetwork(network), mask) << network;
}

TEST(RouteScript, LocalAddressAgreesWithThePatternUpToItsFirstZero) {
  const std::vector<std::string> locals{"10.1.2.3", "192.168.1.23", "192.168.2.9"};
  EXPECT_EQ(LocalAddressFor("192.168.1.0", locals), "192.168.1.23");
  EXPECT_EQ(LocalAddressFor("192.168.0.0", locals), "192.168.1.23");
  EXPECT_EQ(LocalAddressFor("0.0.0.0", locals), "10.1.2.3");
  EXPECT_EQ(LocalAddressFor("192.168.3.0", locals), "");
  EXPECT_EQ(LocalAddressFor("192.168.1.23", locals), "");  // no zero octet never matches
  EXPECT_EQ(LocalAddressFor("192.168.1", locals), "");
  EXPECT_EQ(LocalAddressFor("192.168.1.0", {}), "");
}

TEST(RouteScript, LinesInOrder) {
  const std::vector<std::string> routes{"10.0.0.0,192.168.1.0", "172.16.0.0,192.168.9.0", "bad", "0.1.0.0,192.168.1.0"};
  EXPECT_EQ(RouteScriptLines("192.168.1.1", routes, {"192.168.1.23"}),
            (std::vector<std::string>{"route delete *", "route add -p 0.0.0.0 mask 0.0.0.0 192.168.1.1",
                                      "route add -p 10.0.0.0 mask 255.0.0.0 192.168.1.23", "del VELMROUT.bat"}));
  // Without a local address no extra route is written.
  EXPECT_EQ(RouteScriptLines("192.168.1.1", routes, {}).size(), 3u);
}

TEST(LoginRequest, TrimmedNumberAndTheDigestOfThePasswordAsTyped) {
  QString error;
  // The number is trimmed, but the password is digested as typed, spaces included.
  const auto request = BuildLoginRequest(QStringLiteral("  8001 "), QStringLiteral(" 12 3"), &error);
  ASSERT_TRUE(request);
  EXPECT_EQ(request->one, 1);
  EXPECT_EQ(GetRaw(request->userNo), "8001");
  EXPECT_EQ(std::string(request->passwordDigest, 16), PasswordDigest("8001", " 12 3", DigestKey::Login));
  EXPECT_EQ(request->zero1[0], 0);

  // A number longer than its field stops before the digest.
  const auto longer = BuildLoginRequest(QStringLiteral("一二三四五六七八九十一"), QStringLiteral("1"), &error);
  ASSERT_TRUE(longer);
  // The over-long number is cut so that byte 19 stays zero, and the request is still built.
  EXPECT_EQ(longer->userNo[19], 0);
  EXPECT_EQ(std::string(longer->passwordDigest, 16).size(), 16u);

  // A password character that cannot be converted makes the build return nothing and fills the
  // error text.
  EXPECT_FALSE(BuildLoginRequest(QStringLiteral("8001"), QStringLiteral("pass😀"), &error));
  EXPECT_EQ(error, "密码含有无法识别的字符！");
}

// Each code maps to a text and to whether focus goes to the password box; an unlisted code such as
// 77 gets the general text.
TEST(LoginRequest, RefusalTexts) {
  EXPECT_EQ(LoginRefusalFor(1).text, "用户名或密码错误！");
  EXPECT_TRUE(LoginRefusalFor(1).focusPassword);
  EXPECT_EQ(LoginRefusalFor(2).text, "该账号不存在或已被禁用，请与服务商联系！");
  EXPECT_EQ(LoginRefusalFor(3).text, "该帐号不能在此计算机登入，请与服务商联系！");
  EXPECT_FALSE(LoginRefusalFor(3).focusPassword);
  EXPECT_EQ(LoginRefusalFor(77).text, "登入错误！");
}

// The check interval goes from seconds to milliseconds, 30 to 30000, and any non-zero flag, even
// 2, reads as true.
TEST(LoginReply, FillsTheState) {
  LoginReply reply{};
  reply.accountId = 42;
  reply.checkInterval = 30;
  reply.canReverse = 1;
  SetComposedText(reply.homeUrl, "http://home.example/");
  SetComposedText(reply.oaUrl, "http://oa.example/");
  SetComposedText(reply.powerUrl, "http://power.example/");
  reply.canQueryCustomer = 0;
  reply.canAutoDeliver = 2;
  reply.canManageSub = 1;
  reply.dialect = '1';
  reply.saleSeqSeed = 700;
  reply.minPayPwLen = 6;
  ClientState state;
  ApplyLoginReply(reply, state);
  EXPECT_EQ(state.AccountID, 42);
  EXPECT_EQ(state.CheckIntervalMs, 30000);
  EXPECT_TRUE(state.CanReverse);
  EXPECT_FALSE(state.CanQueryCustomer);
  EXPECT_TRUE(state.CanAutoDeliver);
  EXPECT_TRUE(state.CanManageSub);
  EXPECT_EQ(state.HomeURL, "http://home.example/");
  EXPECT_EQ(state.OAURL, "http://oa.example/");
  EXPECT_EQ(state.PowerURL, "http://power.example/");
  EXPECT_TRUE(state.Dialect.named);
  EXPECT_EQ(state.SaleSeq, 700);
  EXPECT_EQ(state.MinPayPWLen, 6);
  // On a second apply to the same state, dialect '0' switches to the literal form, with "1" for
  // true.
  reply.dialect = '0';
  ApplyLoginReply(reply, state);
  EXPECT_EQ(state.Dialect.trueLit, "1");
}

}  // namespace
}  // namespace marlo
