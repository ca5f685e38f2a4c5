#include <gtest/gtest.h>

#include <QCoreApplication>

// The scanner and the run hand events to the main thread, so tests need an event loop.
int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
