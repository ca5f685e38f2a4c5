#include "engine/target_name_rule.h"

#include <gtest/gtest.h>

#include <set>

namespace kestrova {
namespace {

// Item indexes of the name boxes.
constexpr int kFileName = 1, kText = 2, kDate = 3, kTime = 4, kCamera = 5, kResolution = 6;

const std::string kFolder = "/Sorted Photos/2011/05/03/";

TIOParamsVals WorkedPhoto() {
  TIOParamsVals params;
  params.EXIF_HasEXIFData = true;
  params.EXIF_DateTimeOriginal = "2011:05:03 14:22:10";
  params.EXIF_Model = "X100";
  params.OriginalWidth = 4000;
  params.OriginalHeight = 3000;
  return params;
}

SortOptions Renaming(std::array<int, 9> boxes) {
  SortOptions options;
  options.RenameImages = true;
  options.NameBoxes = boxes;
  return options;
}

// The whole new path as the run builds it, with `taken` holding the paths that exist.
std::string NewPath(const SortOptions& options, const TIOParamsVals& params, bool keepFileName,
                    const std::set<std::string>& taken = {},
                    const std::string& photo = "/cam/IMG_0001.JPG") {
  const std::string name = photo.substr(photo.rfind('/') + 1);
  FreeNameSearch names(kFolder, NewNameBase(options, params, name, keepFileName),
                       ExtensionOf(photo),
                       [&](const std::string& path) { return taken.count(path) != 0; });
  return kFolder + names.Next();
}

TEST(TargetNameRule, WorkedExamples) {
  const TIOParamsVals photo = WorkedPhoto();
  EXPECT_EQ(NewPath(SortOptions{}, photo, true), kFolder + "IMG_0001.JPG");
  const struct {
    std::array<int, 9> boxes;
    const char* name;
  } cases[] = {
      {{0, kDate, 3, kTime, 0, 0, 0, 0, 0}, "2011-05-03_14-22.JPG"},
      {{0, kFileName, 4, kDate, 5, 0, 0, 0, 0}, "IMG_0001(2011-05-03).JPG"},
      {{0, kCamera, 1, kFileName, 4, kResolution, 5, 0, 0}, "X100 IMG_0001(4000x3000).JPG"},
      {{3, kDate, 0, 0, 0, 0, 0, 0, 4}, "(2011-05-03).JPG"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(NewPath(Renaming(c.boxes), photo, false), kFolder + c.name);
  }

  const SortOptions dateTime = Renaming({0, kDate, 3, kTime, 0, 0, 0, 0, 0});
  std::set<std::string> taken = {kFolder + "2011-05-03_14-22.JPG"};
  EXPECT_EQ(NewPath(dateTime, photo, false, taken), kFolder + "2011-05-03_14-22 (2).JPG");
  taken.insert(kFolder + "2011-05-03_14-22 (2).JPG");
  EXPECT_EQ(NewPath(dateTime, photo, false, taken), kFolder + "2011-05-03_14-22 (3).JPG");
}

TEST(TargetNameRule, TheTwoKindsOfSeparatorBox) {
  const char* inner[] = {"", "", " ", "-", "_", "(", ")", ""};  // codes -1 .. 6
  const char* outer[] = {"", "", "-", "_", "(", ")", "", ""};   // codes -1 .. 6
  for (size_t index = 0; index < std::size(inner); ++index) {
    const int code = static_cast<int>(index) - 1;
    SCOPED_TRACE(code);
    EXPECT_EQ(NewNameBase(Renaming({0, kFileName, code, kFileName, 0, 0, 0, 0, 0}), WorkedPhoto(),
                          "a.jpg", false),
              std::string("a") + inner[index] + "a");
    EXPECT_EQ(NewNameBase(Renaming({code, kFileName, 0, 0, 0, 0, 0, 0, code}), WorkedPhoto(),
                          "a.jpg", false),
              std::string(outer[index]) + "a" + outer[index]);
  }
}

TEST(TargetNameRule, Parts) {
  SortOptions text = Renaming({0, kText, 1, kFileName, 0, 0, 0, 0, 0});
  text.CustomText = QString::fromUtf8("Urlaub Kärnten");
  EXPECT_EQ(NewNameBase(text, WorkedPhoto(), "a.b.jpg", false), "Urlaub K\xC3\xA4rnten a.b");

  // An empty camera model leaves the separators around it.
  TIOParamsVals noModel = WorkedPhoto();
  noModel.EXIF_Model.clear();
  EXPECT_EQ(NewNameBase(Renaming({0, kFileName, 3, kCamera, 3, kDate, 0, 0, 0}), noModel,
                        "IMG_0001.JPG", false),
            "IMG_0001__2011-05-03");

  // Date and time parts of a short date source: what is there, nothing past its end.
  const SortOptions dateTime = Renaming({0, kDate, 3, kTime, 0, 0, 0, 0, 0});
  const struct {
    const char* source;
    const char* base;
  } dates[] = {{"2011:05:03 14:22:10", "2011-05-03_14-22"},
               {"2011:05:03 14:2", "2011-05-03_14-2"},
               {"2011:05:03", "2011-05-03_"},
               {"2011:05", "2011-05_"},
               {"", "x"}};
  for (const auto& d : dates) {
    SCOPED_TRACE(d.source);
    TIOParamsVals params;
    params.EXIF_DateTime = d.source;
    EXPECT_EQ(NewNameBase(dateTime, params, "x.jpg", false), d.base);
  }

  // Keeping the name ignores the pattern.
  EXPECT_EQ(NewNameBase(dateTime, WorkedPhoto(), "IMG_0001.JPG", true), "IMG_0001");
}

TEST(TargetNameRule, ANameWithoutLetterOrDigitKeepsThePhotosOwnName) {
  TIOParamsVals undated = WorkedPhoto();
  undated.EXIF_DateTimeOriginal.clear();
  undated.EXIF_Model.clear();
  TIOParamsVals modelOnly = undated;
  modelOnly.EXIF_Model = "X100";
  const struct {
    std::array<int, 9> boxes;
    TIOParamsVals params;
    const char* name;
  } cases[] = {
      {{0, 0, 0, 0, 0, 0, 0, 0, 0}, WorkedPhoto(), "IMG_0001.JPG"},
      {{1, 0, 0, 0, 0, 0, 0, 0, 0}, WorkedPhoto(), "IMG_0001.JPG"},
      {{3, 0, 1, 0, 2, 0, 0, 0, 4}, WorkedPhoto(), "IMG_0001.JPG"},
      {{0, kDate, 3, kTime, 0, 0, 0, 0, 0}, undated, "IMG_0001.JPG"},
      {{0, kCamera, 0, 0, 0, 0, 0, 0, 0}, undated, "IMG_0001.JPG"},
      // One letter or digit of the pattern's own parts is enough.
      {{0, kCamera, 2, kDate, 0, 0, 0, 0, 0}, modelOnly, "X100-.JPG"},
      {{0, kResolution, 0, 0, 0, 0, 0, 0, 0}, undated, "4000x3000.JPG"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(NewPath(Renaming(c.boxes), c.params, false), kFolder + c.name);
  }
  EXPECT_EQ(NewPath(Renaming({}), WorkedPhoto(), false, {kFolder + "IMG_0001.JPG"}),
            kFolder + "IMG_0001 (2).JPG");
  // A custom text of dots alone would name the folder itself or its parent.
  SortOptions dots = Renaming({0, kText, 0, 0, 0, 0, 0, 0, 0});
  dots.CustomText = "..";
  EXPECT_EQ(NewPath(dots, WorkedPhoto(), false), kFolder + "IMG_0001.JPG");
}

TEST(TargetNameRule, CameraPartEndsAtTheModelsFirstZeroByte) {
  const struct {
    std::string model;
    const char* base;
  } cases[] = {{std::string("GR\0", 3), "GR"},
               {std::string("ION230\0\x01\x02more", 12), "ION230"},
               {"X100", "X100"},
               {std::string("\0GR", 3), "IMG_0001"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.base);
    TIOParamsVals params = WorkedPhoto();
    params.EXIF_Model = c.model;
    EXPECT_EQ(
        NewNameBase(Renaming({0, kCamera, 0, 0, 0, 0, 0, 0, 0}), params, "IMG_0001.JPG", false),
        c.base);
  }
}

TEST(TargetNameRule, ExtensionKeepsItsCaseAndComesFromTheFileName) {
  EXPECT_EQ(ExtensionOf("/cam/x.jpeg"), ".jpeg");
  EXPECT_EQ(ExtensionOf("/cam/x.Jpe"), ".Jpe");
  EXPECT_EQ(ExtensionOf("/cam/a.b.JPG"), ".JPG");
  EXPECT_EQ(ExtensionOf("/cam.d/noext"), "");
  EXPECT_EQ(NameWithoutExtension("a.b.jpg"), "a.b");
  EXPECT_EQ(NameWithoutExtension(".jpg"), "");
  EXPECT_EQ(NameWithoutExtension("noext"), "noext");
}

TEST(TargetNameRule, FreeNameSearchGoesOnAfterANameTurnsOutTaken) {
  std::set<std::string> taken = {"/d/a.jpg"};
  FreeNameSearch names("/d/", "a", ".jpg",
                       [&](const std::string& path) { return taken.count(path) != 0; });
  EXPECT_EQ(names.Next(), "a (2).jpg");
  taken.insert("/d/a (3).jpg");
  EXPECT_EQ(names.Next(), "a (4).jpg");
}

TEST(TargetNameRule, NamePartsFromOutsideMakeANameThatFitsTheFolder) {
  const std::string e = "\xC3\xA9";  // "é": two bytes of UTF-8
  const std::string longName(240, 'n');
  constexpr size_t kLongestBase = 255 - 23 - 4 - 4;  // " (N)", ".JPG", ".xmp" after it
  const struct {
    const char* what;
    std::array<int, 9> boxes;
    std::string model;
    const char* text;
    std::string photo;
    std::string base;
  } cases[] = {
      {"slash in the model",
       {0, kCamera, 0, 0, 0, 0, 0, 0, 0},
       "../../evil",
       "",
       "I.JPG",
       ".._.._evil"},
      {"newline and tab in the model",
       {0, kCamera, 0, 0, 0, 0, 0, 0, 0},
       "Cam\nX\t1",
       "",
       "I.JPG",
       "Cam_X_1"},
      {"slash in the text",
       {0, kText, 0, 0, 0, 0, 0, 0, 0},
       "X100",
       "a/../../b",
       "I.JPG",
       "a_.._.._b"},
      {"model \"..\"", {0, kCamera, 0, 0, 0, 0, 0, 0, 0}, "..", "", "I.JPG", "I"},
      {"model \".\"", {0, kCamera, 0, 0, 0, 0, 0, 0, 0}, ".", "", "I.JPG", "I"},
      {"empty model", {0, kCamera, 0, 0, 0, 0, 0, 0, 0}, "", "", "I.JPG", "I"},
      {"model of 1,000 bytes",
       {0, kCamera, 1, kFileName, 0, 0, 0, 0, 0},
       std::string(1000, 'C'),
       "",
       "I.JPG",
       std::string(kLongestBase, 'C')},
      {"FileName(Date) on a long name",
       {-1, kFileName, 4, kDate, 5, 0, 0, 0, 0},
       "X100",
       "",
       longName + ".JPG",
       longName.substr(0, kLongestBase)},
      {"cut before a character of two bytes",
       {0, kCamera, 0, 0, 0, 0, 0, 0, 0},
       std::string(kLongestBase - 1, 'C') + e + "x",
       "",
       "I.JPG",
       std::string(kLongestBase - 1, 'C')},
      {"cut after a character of two bytes",
       {0, kCamera, 0, 0, 0, 0, 0, 0, 0},
       std::string(kLongestBase - 2, 'C') + e + "x",
       "",
       "I.JPG",
       std::string(kLongestBase - 2, 'C') + e},
      {"a longer extension leaves less",
       {0, kCamera, 0, 0, 0, 0, 0, 0, 0},
       std::string(300, 'C'),
       "",
       "I.jpeg",
       std::string(kLongestBase - 1, 'C')},
      {"a name that fits stays whole",
       {0, kCamera, 1, kFileName, 0, 0, 0, 0, 0},
       "X100",
       "",
       std::string(kLongestBase - 5, 'n') + ".JPG",
       "X100 " + std::string(kLongestBase - 5, 'n')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TIOParamsVals params = WorkedPhoto();
    params.EXIF_Model = c.model;
    SortOptions options = Renaming(c.boxes);
    options.CustomText = c.text;
    EXPECT_EQ(NewNameBase(options, params, c.photo, false), c.base);
  }
  // The photo's own name under no pattern is shortened alike.
  EXPECT_EQ(NewNameBase(SortOptions{}, WorkedPhoto(), longName + ".JPG", true),
            longName.substr(0, kLongestBase));
}

}  // namespace
}  // namespace kestrova
