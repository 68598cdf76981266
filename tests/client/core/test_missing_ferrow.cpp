// This binary is built in a directory of its own, without libferrow.so beside
// it: the home-location worker must carry on with its local table, say once
// why numbers outside it get no location, and never crash.
#include <gtest/gtest.h>

#include "client/core/data/local_database.h"
#include "client/core/workers/get_card_info.h"
#include "event_loop.h"
#include "temp_dir.h"

namespace marlo {
namespace {

using test::TempDir;
using test::WaitUntil;

// Ends a worker the way the program does; true once it has freed itself.
bool End(TGetCardInfo* worker) {
  QPointer<TGetCardInfo> alive = worker;
  worker->terminateWorker();
  return WaitUntil([&] { return alive.isNull(); });
}

TEST(MissingFerrow, LocalTableStillAnswersAndTheRestIsEmpty) {
  TempDir dir;
  LocalDatabase db;
  ASSERT_TRUE(db.open(dir.file("clidata.db")));
  ASSERT_TRUE(db.addPhoneRange({1390519, 1390519, "江苏", "常州", "全球通", "0519"}));

  testing::internal::CaptureStderr();
  auto* worker = new TGetCardInfo(&db, 5);
  const HomeLocationRecord local = TGetCardInfo::Look(&db, "13905191234");
  const HomeLocationRecord outside = TGetCardInfo::Look(&db, "18912345678");
  const bool ended = End(worker);
  const bool secondEnded = End(new TGetCardInfo(nullptr, 5));  // says nothing more
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(ended);
  EXPECT_TRUE(secondEnded);

  EXPECT_EQ(GetText(local.location), "江苏,常州");
  EXPECT_EQ(GetText(local.cardType), "全球通");
  EXPECT_EQ(GetRaw(outside.number), "18912345678");
  EXPECT_EQ(GetText(outside.location), "");
  EXPECT_EQ(GetText(outside.cardType), "");
  EXPECT_EQ(GetText(outside.areaCode), "");

  EXPECT_EQ(said.rfind("marlo: ", 0), 0u) << said;
  EXPECT_NE(said.find("libferrow.so"), std::string::npos) << said;
  EXPECT_NE(said.find("(numbers outside the local table get no home location)\n"), std::string::npos) << said;
  EXPECT_EQ(said.find("marlo: ", 1), std::string::npos) << "reported more than once: " << said;
}

}  // namespace
}  // namespace marlo
