// What a worker hands to the window thread, and what it leaves behind when it
// ends, is the window thread's to read without a lock. Qt's queue and
// QThread::wait order both, but inside Qt; in a ThreadSanitizer build these
// tests fail when the sanitizer cannot see that order (it then reports a race
// on every value handed over).
#include "client/core/workers/hand_over.h"
#include "client/core/workers/worker_thread.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QObject>
#include <QPointer>

#include <string>
#include <thread>
#include <vector>

#include "event_loop.h"

namespace marlo {
namespace {

using test::WaitUntil;

constexpr int kDeliveries = 200;

// Longer than a string's inline buffer: each value lives on the heap the
// worker's thread allocated it on.
std::string Value(int i) { return "value handed over, number " + std::to_string(i); }

// Hands kDeliveries values to the window thread, then leaves one behind.
class Writer : public WorkerThread {
 public:
  Writer(std::vector<std::string>* received, bool freeOnFinish) : received_(received) {
    setFreeOnFinish(freeOnFinish);
    start();
  }
  ~Writer() override {
    terminateWorker();
    wait();
    left = {};  // what the thread wrote, freed here
  }

  std::string left;  // written by the thread as its last act

 protected:
  void run() override {
    for (int i = 0; i < kDeliveries; ++i)
      deliver([received = received_, value = Value(i)] { received->push_back(value); });
    left = Value(kDeliveries);
  }

 private:
  std::vector<std::string>* received_;
};

void ExpectAllInOrder(const std::vector<std::string>& received, int count) {
  ASSERT_EQ(received.size(), static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) EXPECT_EQ(received[static_cast<size_t>(i)], Value(i));
}

TEST(WorkerHandOver, DeliveriesAndWhatAnEndedWorkerLeft) {
  std::vector<std::string> received;
  Writer writer(&received, false);
  // Ended for certain before wait() is called: wait() then returns at once.
  ASSERT_TRUE(WaitUntil([&] { return writer.isFinished(); }));
  ASSERT_TRUE(writer.wait());
  EXPECT_EQ(writer.left, Value(kDeliveries));
  ASSERT_TRUE(WaitUntil([&] { return received.size() == static_cast<size_t>(kDeliveries); }));
  ExpectAllInOrder(received, kDeliveries);
}

// Freed on the window thread once its thread has finished, as the update
// check is after the login window let it go.
TEST(WorkerHandOver, FreedOnFinish) {
  std::vector<std::string> received;
  QPointer<Writer> writer = new Writer(&received, true);
  ASSERT_TRUE(WaitUntil([&] { return writer.isNull(); }));
  ExpectAllInOrder(received, kDeliveries);
}

// A plain thread hands over the same way (the updater's run and its window).
TEST(WorkerHandOver, FromAPlainThread) {
  QObject window;
  std::vector<std::string> received;
  std::thread run([&] {
    for (int i = 0; i < kDeliveries; ++i)
      PostTo(&window, [&received, value = Value(i)] { received.push_back(value); });
  });
  ASSERT_TRUE(WaitUntil([&] { return received.size() == static_cast<size_t>(kDeliveries); }));
  run.join();
  ExpectAllInOrder(received, kDeliveries);
}

// A call whose context is gone before the window thread gets to it is
// dropped, and what carried it is freed (the AddressSanitizer build checks).
TEST(WorkerHandOver, ACallForAContextThatIsGoneIsDropped) {
  auto* window = new QObject;
  bool ran = false;
  std::thread run([&] { PostTo(window, [&ran] { ran = true; }); });
  run.join();
  delete window;
  QObject later;
  bool after = false;
  PostTo(&later, [&after] { after = true; });
  ASSERT_TRUE(WaitUntil([&] { return after; }));
  EXPECT_FALSE(ran);
}

// One still queued when the program ends is freed with the window thread's
// queue, its courier with it, while Qt holds that queue's lock (CTest runs
// each test alone, so this one ends the program with the call queued).
TEST(WorkerHandOver, ACallStillQueuedAtTheEndIsFreed) {
  std::thread run([] { PostTo(QCoreApplication::instance(), [value = Value(0)] {}); });
  run.join();
}

}  // namespace
}  // namespace marlo
