/*
 * Checks the search for a photo's bytes in its target folder, under its target name or a numbered
 * form of it such as "IMG (2).JPG". UnnumberedName is tested by itself on strings. The finder is
 * tested on real folders, with a table of arrangements and one sequence in which a file appears
 * between two searches.
 */
#include "engine/run/duplicate_finder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QTemporaryDir>
#include <functional>
#include <string>

#include "support/file_tree.h"

namespace kestrova {
namespace {

using test::WriteFile;

// Only one number goes, the last, so "IMG (2) (3).JPG" becomes "IMG (2).JPG". It must be digits
// alone in brackets, after a space and right before the extension or the end; anything else leaves
// the name whole.
TEST(UnnumberedName, TellsTheNameANumberedFormStandsFor) {
  const std::pair<const char*, const char*> cases[] = {
      {"IMG.JPG", "IMG.JPG"},       {"IMG (2).JPG", "IMG.JPG"},
      {"IMG (123).jpg", "IMG.jpg"}, {"IMG (2) (3).JPG", "IMG (2).JPG"},
      {"IMG ().JPG", "IMG ().JPG"}, {"IMG (2a).JPG", "IMG (2a).JPG"},
      {"IMG(2).JPG", "IMG(2).JPG"}, {"(2).JPG", "(2).JPG"},
      {" (2).JPG", ".JPG"},         {"IMG (2)", "IMG"},
  };
  for (const auto& [name, unnumbered] : cases) {
    EXPECT_EQ(UnnumberedName(name), unnumbered) << name;
  }
}

const std::string kPhoto = "photo " + std::string(3000, 'p');

struct FinderCase {
  const char* name;
  // Fills the destination folder before the search; the path it gets ends in a slash, so names are
  // appended directly.
  std::function<void(const std::string& folder)> arrange;
  std::string base;                  // the photo's target name without extension
  std::optional<std::string> found;  // the name found holding the photo
};

// Equal bytes count only under a fitting name, in the same letter case, and a fitting name only
// with equal bytes.
const FinderCase kFinderCases[] = {
    {"UnderItsTargetName", [](const std::string& f) { WriteFile(f + "IMG.JPG", kPhoto); }, "IMG",
     "IMG.JPG"},
    {"UnderANumberedFormPastAGap",
     [](const std::string& f) {
       // No "IMG (2).JPG" exists, so the search must not stop at the first free number.
       WriteFile(f + "IMG.JPG", "another photo");
       WriteFile(f + "IMG (3).JPG", kPhoto);
     },
     "IMG", "IMG (3).JPG"},
    {"SameSizeOtherBytesIsNone",
     [](const std::string& f) { WriteFile(f + "IMG.JPG", std::string(kPhoto.size(), 'x')); }, "IMG",
     std::nullopt},
    {"UnderAnotherNameIsNone", [](const std::string& f) { WriteFile(f + "OTHER.JPG", kPhoto); },
     "IMG", std::nullopt},
    {"ALetterCaseApartIsNone", [](const std::string& f) { WriteFile(f + "img.JPG", kPhoto); },
     "IMG", std::nullopt},
    {"ANameThatLooksNumberedIsItsOwn",
     [](const std::string& f) { WriteFile(f + "IMG (2).JPG", kPhoto); }, "IMG (2)", "IMG (2).JPG"},
    {"AFolderUnderTheNameIsNone",
     [](const std::string& f) { ::mkdir((f + "IMG.JPG").c_str(), 0755); }, "IMG", std::nullopt},
};

class DuplicateFinderTest : public ::testing::TestWithParam<FinderCase> {};

TEST_P(DuplicateFinderTest, FindsTheSameBytesUnderTheTargetNameOrANumberedForm) {
  const FinderCase& c = GetParam();
  QTemporaryDir dir;
  const std::string folder = dir.path().toStdString() + "/dest/";
  ::mkdir(folder.c_str(), 0755);
  // The source lies outside the searched folder, so it cannot be found as its own copy.
  const std::string source = dir.path().toStdString() + "/IMG.JPG";
  WriteFile(source, kPhoto);
  c.arrange(folder);
  DuplicateFinder finder;
  const std::optional<std::string> found = finder.Find(folder, c.base, ".JPG", source);
  EXPECT_EQ(found, c.found ? std::optional(folder + *c.found) : std::nullopt);
}

// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, DuplicateFinderTest, ::testing::ValuesIn(kFinderCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DuplicateFinder, SeesWhatTheRunPublishedAfterListing) {
  QTemporaryDir dir;
  const std::string folder = dir.path().toStdString() + "/";
  WriteFile(folder + "a.jpg", kPhoto);
  DuplicateFinder finder;
  // The bytes are in the folder, but only in the source itself and under another name, so nothing
  // is found.
  EXPECT_FALSE(finder.Find(folder, "IMG", ".JPG", folder + "a.jpg"));
  WriteFile(folder + "IMG (2).JPG", kPhoto);
  // The folder was already searched once, so the finder is told of the new file before the next
  // search.
  finder.Published(folder, "IMG (2).JPG");
  EXPECT_EQ(finder.Find(folder, "IMG", ".JPG", folder + "a.jpg"), folder + "IMG (2).JPG");
}

}  // namespace
}  // namespace kestrova
