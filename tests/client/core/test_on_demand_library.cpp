// Libraries loaded on first use: a missing file or function leaves the
// library unusable with an error naming it, reported once, never a crash.
#include <gtest/gtest.h>

#include <cstring>

#include "client/core/workers/on_demand_library.h"

namespace marlo {
namespace {

TEST(OnDemandLibrary, SystemLibraryByName) {
  OnDemandLibrary libc("libc.so.6");
  decltype(std::strlen)* length = libc.resolve("strlen");
  ASSERT_NE(length, nullptr) << libc.error();
  EXPECT_EQ(length("marlo"), 5u);
  EXPECT_TRUE(libc.usable());
  EXPECT_TRUE(libc.available("unused"));
}

TEST(OnDemandLibrary, MissingFunctionMakesItUnusable) {
  OnDemandLibrary libc("libc.so.6");
  decltype(std::strlen)* missing = libc.resolve("marlo_no_such_function");
  EXPECT_EQ(missing, nullptr);
  decltype(std::strlen)* found = libc.resolve("strlen");
  EXPECT_NE(found, nullptr);  // found, but the library stays unusable
  EXPECT_FALSE(libc.usable());
  EXPECT_NE(libc.error().find("marlo_no_such_function"), std::string::npos) << libc.error();
}

TEST(OnDemandLibrary, MissingFileIsReportedOnce) {
  const std::string path = "/nonexistent/libmarlo_missing.so";
  OnDemandLibrary missing(path);
  decltype(std::strlen)* fn = missing.resolve("strlen");
  EXPECT_EQ(fn, nullptr);
  EXPECT_FALSE(missing.usable());
  EXPECT_NE(missing.error().find(path), std::string::npos) << missing.error();

  testing::internal::CaptureStderr();
  EXPECT_FALSE(missing.available("the feature is off"));
  EXPECT_FALSE(missing.available("the feature is off"));
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(said, "marlo: " + missing.error() + " (the feature is off)\n");
}

}  // namespace
}  // namespace marlo
