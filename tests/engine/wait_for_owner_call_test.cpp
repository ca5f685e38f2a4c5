#include "engine/wait_for_owner_call.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QThread>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace kestrova {
namespace {

// Calls that take longer than the caller watches for must be waited for all the same.
TEST(WaitForOwnerCall, CallsRunOnTheOwnerInOrderAndTheCallerWaitsForEach) {
  QObject owner;
  QEventLoop loop;
  std::vector<int> ran;
  std::vector<size_t> seenAfterReturn;
  bool allOnOwnerThread = true;
  std::thread worker([&] {
    for (int i = 0; i < 60; ++i) {
      WaitForOwnerCall(owner, [&, i] {
        allOnOwnerThread = allOnOwnerThread && QThread::currentThread() == owner.thread();
        if (i % 20 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ran.push_back(i);
      });
      seenAfterReturn.push_back(ran.size());
    }
    WaitForOwnerCall(owner, [&] { loop.quit(); });
  });
  loop.exec();
  worker.join();

  ASSERT_EQ(ran.size(), 60U);
  for (int i = 0; i < 60; ++i) {
    EXPECT_EQ(ran[i], i);
    EXPECT_EQ(seenAfterReturn[i], static_cast<size_t>(i + 1));
  }
  EXPECT_TRUE(allOnOwnerThread);
}

// An owner that drops the call unrun, as Qt does with the calls queued for a deleted object.
class DroppingOwner : public QObject {
 public:
  bool event(QEvent* e) override {
    if (e->type() != QEvent::MetaCall) return QObject::event(e);
    ++dropped;
    return true;
  }
  int dropped = 0;
};

TEST(WaitForOwnerCall, ACallDroppedUnrunStillReleasesTheCaller) {
  DroppingOwner owner;
  std::atomic<bool> returned{false};
  bool ran = false;
  std::thread worker([&] {
    WaitForOwnerCall(owner, [&] { ran = true; });
    returned = true;
  });
  while (!returned) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  worker.join();
  EXPECT_FALSE(ran);
  EXPECT_EQ(owner.dropped, 1);
}

}  // namespace
}  // namespace kestrova
