// Who gets a connection at the caps: connections not logged in give way,
// oldest first, to a newcomer; logged-in ones never do. And the log of those
// that gave way: one line per address a minute.
#include <gtest/gtest.h>

#include "server/net/admission.h"
#include "server/net/eviction_log.h"

namespace marlo::topupd {
namespace {

using Verdict = Admission::Verdict;

// Admits id, closing whoever must give way (as the network does); the ids
// closed on the way.
std::vector<Admission::Id> AdmitClosing(Admission& a, Admission::Id id, const std::string& address,
                                        Verdict::Kind* result = nullptr) {
  std::vector<Admission::Id> closed;
  for (;;) {
    const Verdict v = a.Admit(id, address);
    if (v.kind != Verdict::GiveWay) {
      if (result != nullptr) *result = v.kind;
      return closed;
    }
    closed.push_back(v.victim);
    a.Remove(v.victim);
  }
}

TEST(Admission, AtTheAddressCapTheOldestNotLoggedInGivesWayAndLoggedInOnesNever) {
  Admission a(/*perAddress=*/3, /*total=*/100);
  for (Admission::Id id : {1, 2, 3}) EXPECT_TRUE(AdmitClosing(a, id, "10.0.0.1").empty());
  a.SetLoggedIn(1, true);

  // 1 is logged in: 2, then 3, then 4 make room, oldest first.
  EXPECT_EQ(AdmitClosing(a, 4, "10.0.0.1"), std::vector<Admission::Id>{2});
  EXPECT_EQ(AdmitClosing(a, 5, "10.0.0.1"), std::vector<Admission::Id>{3});
  const Verdict v = a.Admit(6, "10.0.0.1");
  EXPECT_EQ(v.kind, Verdict::GiveWay);
  EXPECT_EQ(v.victim, 4u);
  EXPECT_EQ(v.victimAddress, "10.0.0.1");
  EXPECT_FALSE(v.serverCap);
  a.Remove(4);
  ASSERT_EQ(a.Admit(6, "10.0.0.1").kind, Verdict::Admitted);

  // Another address is not touched by this one's cap.
  EXPECT_TRUE(AdmitClosing(a, 7, "10.0.0.2").empty());

  // Every connection of the address logged in: the newcomer is refused.
  a.SetLoggedIn(5, true);
  a.SetLoggedIn(6, true);
  Verdict::Kind kind{};
  EXPECT_TRUE(AdmitClosing(a, 8, "10.0.0.1", &kind).empty());
  EXPECT_EQ(kind, Verdict::Refused);
  EXPECT_EQ(a.Total(), 4u);

  // A login that ended queues the connection again, as the newest.
  a.SetLoggedIn(5, false);
  EXPECT_EQ(AdmitClosing(a, 8, "10.0.0.1"), std::vector<Admission::Id>{5});
  a.Remove(99);  // unknown: ignored
  EXPECT_EQ(a.Total(), 4u);
}

TEST(Admission, AtTheServerCapTheOldestNotLoggedInOfAnyAddressGivesWay) {
  Admission a(/*perAddress=*/10, /*total=*/3);
  ASSERT_EQ(a.Admit(1, "10.0.0.1").kind, Verdict::Admitted);
  ASSERT_EQ(a.Admit(2, "10.0.0.2").kind, Verdict::Admitted);
  ASSERT_EQ(a.Admit(3, "10.0.0.3").kind, Verdict::Admitted);
  a.SetLoggedIn(1, true);

  const Verdict v = a.Admit(4, "10.0.0.4");
  EXPECT_EQ(v.kind, Verdict::GiveWay);
  EXPECT_EQ(v.victim, 2u);
  EXPECT_EQ(v.victimAddress, "10.0.0.2");
  EXPECT_TRUE(v.serverCap);
  EXPECT_EQ(AdmitClosing(a, 4, "10.0.0.4"), std::vector<Admission::Id>{2});

  a.SetLoggedIn(3, true);
  a.SetLoggedIn(4, true);
  const Verdict refused = a.Admit(5, "10.0.0.1");
  EXPECT_EQ(refused.kind, Verdict::Refused);
  EXPECT_TRUE(refused.serverCap);
  // A closed connection makes room again.
  a.Remove(3);
  EXPECT_EQ(a.Admit(5, "10.0.0.1").kind, Verdict::Admitted);
}

TEST(EvictionLog, OneLinePerAddressAMinuteWithTheCountSinceTheLast) {
  EvictionLog log;
  const auto t0 = EvictionLog::Clock::time_point{} + std::chrono::hours(1);
  EXPECT_NE(log.Note("10.0.0.1", false, t0).find("10.0.0.1: 1 connection not logged in"), std::string::npos);
  for (int i = 0; i < 500; ++i) EXPECT_EQ(log.Note("10.0.0.1", false, t0 + std::chrono::seconds(30)), "");
  EXPECT_NE(log.Note("10.0.0.2", true, t0), "") << "another address has its own minute";
  const std::string next = log.Note("10.0.0.1", false, t0 + std::chrono::seconds(61));
  EXPECT_NE(next.find("10.0.0.1: 501 connections"), std::string::npos) << next;
}

}  // namespace
}  // namespace marlo::topupd
