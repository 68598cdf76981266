// Qt tests run inside a QCoreApplication on the main thread, which plays the
// window thread: workers hand their results to it.
#include <QCoreApplication>

#include <gtest/gtest.h>

// Qt is not built with ThreadSanitizer: QThread::wait() hands over through
// Qt's own futex-based lock, which the sanitizer cannot see, so destroying a
// finished thread's wait condition looks like a race with its last wake-up.
extern "C" __attribute__((visibility("default"))) const char* __tsan_default_suppressions() { return "race:QWaitCondition::~QWaitCondition\n"; }

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
