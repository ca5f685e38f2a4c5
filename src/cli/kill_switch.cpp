#include "cli/kill_switch.h"

#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <string_view>

namespace kestrova {

void KillSwitch::After(FileOp /*op*/, int /*error*/) {
  if (--left_ == 0) ::kill(::getpid(), signal_);
}

FileOpSeam FileOpSeamFromEnvironment() {
  FileOpSeam setting;
  const char* count = std::getenv("KESTROVA_SORT_KILL_AFTER_OPS");
  if (count == nullptr) return setting;
  char* end = nullptr;
  const long long afterOps = std::strtoll(count, &end, 10);
  if (*count == '\0' || *end != '\0' || afterOps < 1) {
    setting.Error = QStringLiteral("KESTROVA_SORT_KILL_AFTER_OPS must be a whole number above 0");
    return setting;
  }
  int signal = SIGKILL;
  if (const char* name = std::getenv("KESTROVA_SORT_KILL_SIGNAL")) {
    const std::string_view word(name);
    if (word == "INT") {
      signal = SIGINT;
    } else if (word == "TERM") {
      signal = SIGTERM;
    } else if (word == "HUP") {
      signal = SIGHUP;
    } else if (word != "KILL") {
      setting.Error = QStringLiteral("KESTROVA_SORT_KILL_SIGNAL must be KILL, INT, TERM or HUP");
      return setting;
    }
  }
  setting.Hook = std::make_unique<KillSwitch>(afterOps, signal);
  return setting;
}

}  // namespace kestrova
