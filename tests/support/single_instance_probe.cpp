// Takes the single-instance lock under the name given, prints "owned" or "refused", then
// waits until its standard input closes, so a test can hold the lock as long as it needs.
#include <cstdio>
#include <iostream>
#include <string>

#include "app/single_instance.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const kestrova::SingleInstanceLock lock(QString::fromLocal8Bit(argv[1]));
  std::puts(lock.Owned() ? "owned" : "refused");
  std::fflush(stdout);
  std::string line;
  while (std::getline(std::cin, line)) {
  }
  return lock.Owned() ? 0 : 1;
}
