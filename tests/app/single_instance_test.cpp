/*
 * Checks the single-instance lock with real probe processes that answer "owned" or "refused" and
 * hold the lock until their input closes. StartProbe returns once the answer has arrived, so the
 * order of the calls decides who gets the lock.
 */
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>

#include "support/temp_home.h"

namespace kestrova {
namespace {

QString Probe() { return QStringLiteral(KESTROVA_BUILD_DIR "/tests/single_instance_probe"); }

// Starts a probe that takes the lock for `name` and holds it until its input closes.
std::unique_ptr<QProcess> StartProbe(const QString& name) {
  auto process = std::make_unique<QProcess>();
  // The environment is read at each start, so a probe runs under what this process has set by
  // then.
  process->setProcessEnvironment(QProcessEnvironment::systemEnvironment());
  process->start(Probe(), {name});
  EXPECT_TRUE(process->waitForStarted());
  EXPECT_TRUE(process->waitForReadyRead(10000));
  return process;
}

QString Answer(QProcess& process) { return QString::fromUtf8(process.readLine()).trimmed(); }

// The exit code can be read only after this, since it waits for the probe to end.
void Finish(QProcess& process) {
  process.closeWriteChannel();
  process.waitForFinished();
}

TEST(SingleInstance, SameNameIsRefusedOtherNameRuns) {
  test::TempHome home;
  auto first = StartProbe("kestrova");
  auto second = StartProbe("kestrova");
  auto other = StartProbe("kestrova-copy");
  EXPECT_EQ(Answer(*first), "owned");
  EXPECT_EQ(Answer(*second), "refused");
  EXPECT_EQ(Answer(*other), "owned");
  Finish(*second);
  EXPECT_NE(second->exitCode(), 0);
  Finish(*first);
  Finish(*other);
}

TEST(SingleInstance, LockIsReleasedWhenTheHolderDies) {
  test::TempHome home;
  auto first = StartProbe("kestrova");
  EXPECT_EQ(Answer(*first), "owned");
  // A killed probe runs no clean-up of its own, so the lock must go with the process.
  first->kill();
  first->waitForFinished();
  auto next = StartProbe("kestrova");
  EXPECT_EQ(Answer(*next), "owned");
  Finish(*next);
}

TEST(SingleInstance, EachLoginHasItsOwnLock) {
  std::unique_ptr<QProcess> first;
  {
    test::TempHome login1;
    // The probe outlives this scope and still holds its lock when the second login starts.
    first = StartProbe("kestrova");
  }
  test::TempHome login2;
  auto second = StartProbe("kestrova");
  EXPECT_EQ(Answer(*first), "owned");
  EXPECT_EQ(Answer(*second), "owned");
  Finish(*first);
  Finish(*second);
}

}  // namespace
}  // namespace kestrova
