#include "app/base_directory.h"

#include <gtest/gtest.h>

#include "app/index_folder.h"
#include "app/run_journals_folder.h"
#include "support/temp_home.h"

namespace kestrova {
namespace {

// The journals and the indexes follow the base directory rules: a full path in the
// variable counts, a relative one is ignored for the folder below home.
TEST(BaseDirectory, AFullPathInTheVariableElseTheFolderBelowHome) {
  test::TempHome home;
  const struct {
    const char* value;
    QString state;
    QString cache;
  } cases[] = {
      {"/srv/user//", "/srv/user/Kestrova 3/runs", "/srv/user/Kestrova 3"},
      {"relative/place", home.Path() + "/.local/state/Kestrova 3/runs",
       home.Path() + "/.cache/Kestrova 3"},
      {"", home.Path() + "/.local/state/Kestrova 3/runs", home.Path() + "/.cache/Kestrova 3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    qputenv("XDG_STATE_HOME", c.value);
    qputenv("XDG_CACHE_HOME", c.value);
    EXPECT_EQ(GetRunJournalsPath(), c.state);
    EXPECT_EQ(GetIndexFolderPath(), c.cache);
  }
}

}  // namespace
}  // namespace kestrova
