#include "engine/wait_for_owner_call.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QThread>
#include <atomic>
#include <chrono>
#include <memory>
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

// Holds back the calls queued for the object it watches, so that the test knows the call
// is queued and can delete the receiver before it runs.
class HoldBackCalls : public QObject {
 public:
  bool eventFilter(QObject* /*watched*/, QEvent* event) override {
    if (event->type() != QEvent::MetaCall) return false;
    held = true;
    return true;
  }
  bool held = false;
};

TEST(WaitForOwnerCall, AReceiverDeletedBeforeTheCallRunsReleasesTheCaller) {
  auto owner = std::make_unique<QObject>();
  HoldBackCalls holdBack;
  owner->installEventFilter(&holdBack);
  std::atomic<bool> returned{false};
  bool ran = false;
  std::thread worker([&] {
    WaitForOwnerCall(*owner, [&] { ran = true; });
    returned = true;
  });
  while (!holdBack.held) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  EXPECT_FALSE(returned);
  owner.reset();
  worker.join();
  EXPECT_TRUE(returned);
  EXPECT_FALSE(ran);
}

}  // namespace
}  // namespace kestrova
