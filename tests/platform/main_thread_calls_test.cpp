#include "platform/main_thread_calls.h"

#include <gtest/gtest.h>

#include <QEventLoop>
#include <QThread>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace kestrova {
namespace {

// Calls that take longer than the caller watches for must be waited for all the same.
TEST(MainThreadCalls, CallsRunOnTheOwnerInOrderAndTheCallerWaitsForEach) {
  MainThreadCalls calls;
  QEventLoop loop;
  std::vector<int> ran;
  std::vector<size_t> seenAfterReturn;
  bool allOnOwnerThread = true;
  std::thread worker([&] {
    for (int i = 0; i < 60; ++i) {
      calls.Call([&, i] {
        allOnOwnerThread = allOnOwnerThread && QThread::currentThread() == calls.thread();
        if (i % 20 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ran.push_back(i);
      });
      seenAfterReturn.push_back(ran.size());
    }
    calls.Call([&] { loop.quit(); });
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

// An owner that goes away first lets its worker go on: the call it waits for, and every
// later one, is dropped unrun.
TEST(MainThreadCalls, AbandonedCallsAreDroppedAndTheCallerGoesOn) {
  MainThreadCalls calls;
  std::atomic<int> ran{0};
  std::atomic<bool> handedOver{false};
  std::thread worker([&] {
    handedOver = true;
    calls.Call([&] { ++ran; });
    calls.Call([&] { ++ran; });
  });
  while (!handedOver) std::this_thread::yield();
  calls.Abandon();
  worker.join();
  QEventLoop().processEvents();
  EXPECT_EQ(ran, 0);
}

}  // namespace
}  // namespace kestrova
