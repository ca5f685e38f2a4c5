#include "engine/run/captures.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/readers/photo_metadata_reader.h"
#include "support/capture_table.h"
#include "support/jpeg_fixture.h"

namespace kestrova {
namespace {

// The captures of the paths, each as its paths with "*" before an edited copy's.
std::vector<std::vector<std::string>> Grouped(const std::vector<std::string>& paths,
                                              const std::map<std::string, std::string>& ids = {},
                                              std::set<std::string>* asked = nullptr) {
  QList<FoundPhoto> photos;
  for (const std::string& path : paths) photos.append({QString::fromStdString(path), 1, 0});
  const std::vector<Capture> captures = CapturesOf(photos, [&](qsizetype i) {
    const std::string& path = paths[static_cast<size_t>(i)];
    if (asked) asked->insert(path);
    const auto found = ids.find(path);
    return found == ids.end() ? std::string() : found->second;
  });
  std::vector<std::vector<std::string>> grouped;
  for (const Capture& capture : captures) {
    EXPECT_EQ(capture.Files.size(), capture.Edited.size());
    std::vector<std::string> files;
    for (size_t k = 0; k < capture.Files.size(); ++k) {
      files.push_back((capture.Edited[k] ? "*" : "") +
                      paths[static_cast<size_t>(capture.Files[k])]);
    }
    grouped.push_back(files);
  }
  return grouped;
}

using Groups = std::vector<std::vector<std::string>>;

TEST(Captures, ARawAndItsJpegOfOneNameInAnyCaseTheRawFirst) {
  EXPECT_EQ(Grouped({"/c/IMG_1.JPG", "/c/img_1.cr2", "/c/IMG_2.JPG"}),
            (Groups{{"/c/img_1.cr2", "/c/IMG_1.JPG"}, {"/c/IMG_2.JPG"}}));
  EXPECT_EQ(Grouped({"/c/IMG_1.HEIC", "/c/IMG_1.DNG"}),
            (Groups{{"/c/IMG_1.DNG", "/c/IMG_1.HEIC"}}));
}

TEST(Captures, OnlyFilesOfOneFolder) {
  EXPECT_EQ(Grouped({"/a/IMG_1.JPG", "/b/IMG_1.CR2", "/b/IMG_1.JPG"}),
            (Groups{{"/a/IMG_1.JPG"}, {"/b/IMG_1.CR2", "/b/IMG_1.JPG"}}));
}

TEST(Captures, ALivePhotoByItsContentIdentifierElseByName) {
  // Tied by the identifier under two names; by name where one has none.
  EXPECT_EQ(Grouped({"/p/IMG_1.HEIC", "/p/IMG_2.HEIC", "/p/LIVE_9.MOV", "/p/IMG_2.MOV"},
                    {{"/p/IMG_1.HEIC", "ID-1"}, {"/p/LIVE_9.MOV", "ID-1"}}),
            (Groups{{"/p/IMG_1.HEIC", "/p/LIVE_9.MOV"}, {"/p/IMG_2.HEIC", "/p/IMG_2.MOV"}}));
  // One name, two identifiers: two pictures.
  EXPECT_EQ(Grouped({"/p/IMG_3.JPG", "/p/IMG_3.MOV"},
                    {{"/p/IMG_3.JPG", "ID-3"}, {"/p/IMG_3.MOV", "ID-4"}}),
            (Groups{{"/p/IMG_3.JPG"}, {"/p/IMG_3.MOV"}}));
  // An identifier of another folder ties nothing.
  EXPECT_EQ(Grouped({"/p/IMG_1.HEIC", "/q/CLIP.MOV"},
                    {{"/p/IMG_1.HEIC", "ID-1"}, {"/q/CLIP.MOV", "ID-1"}}),
            (Groups{{"/p/IMG_1.HEIC"}, {"/q/CLIP.MOV"}}));
}

TEST(Captures, AnEditedCopyJoinsItsOriginalLast) {
  EXPECT_EQ(
      Grouped({"/p/IMG_1234.HEIC", "/p/IMG_1234.MOV", "/p/IMG_E1234.JPG", "/p/IMG_E1234.MOV",
               "/p/IMG_E9999.JPG"}),
      (Groups{{"/p/IMG_1234.HEIC", "/p/IMG_1234.MOV", "*/p/IMG_E1234.JPG", "*/p/IMG_E1234.MOV"},
              {"/p/IMG_E9999.JPG"}}));
  // Listed before its original, it still comes after it.
  EXPECT_EQ(Grouped({"/p/IMG_E0001.JPG", "/p/IMG_0001.JPG"}),
            (Groups{{"/p/IMG_0001.JPG", "*/p/IMG_E0001.JPG"}}));
}

TEST(Captures, OtherFilesStayAlone) {
  EXPECT_EQ(Grouped({"/c/IMG_1.MOV", "/c/IMG_1.MP4", "/c/IMG_2.PNG", "/c/IMG_2.JPG"}),
            (Groups{{"/c/IMG_1.MOV"}, {"/c/IMG_1.MP4"}, {"/c/IMG_2.PNG"}, {"/c/IMG_2.JPG"}}));
}

TEST(Captures, IdentifiersAreReadOnlyWhereAVideoIs) {
  const std::vector<std::string> paths = {"/c/IMG_1.CR2", "/c/IMG_1.JPG", "/p/IMG_2.HEIC",
                                          "/p/IMG_3.JPG", "/p/LIVE.MOV",  "/p/IMG_4.PNG"};
  std::set<std::string> asked;
  Grouped(paths, {{"/p/LIVE.MOV", "ID-9"}}, &asked);
  EXPECT_EQ(asked, (std::set<std::string>{"/p/IMG_2.HEIC", "/p/IMG_3.JPG", "/p/LIVE.MOV"}));
  // A video without one asks no picture.
  asked.clear();
  Grouped(paths, {}, &asked);
  EXPECT_EQ(asked, (std::set<std::string>{"/p/LIVE.MOV"}));
}

TEST(ContentIdentifier, FromTheMakerNoteOfAPictureAndTheKeysOfAVideo) {
  PhotoReader reader;
  const PhotoFacts picture =
      reader.ReadBuffer(test::MakeLivePicture("2024:06:01 10:00:00", "5C1D-LIVE-A"), "a.jpg");
  EXPECT_EQ(picture.ContentId, "5C1D-LIVE-A");
  EXPECT_EQ(picture.Taken, "2024:06:01 10:00:00");
  EXPECT_EQ(reader.ReadBuffer(test::MakeLivePicture("2024:06:01 10:00:00", ""), "a.jpg").ContentId,
            "");
  EXPECT_EQ(reader.ReadBuffer(test::MakePhoto({}), "a.jpg").ContentId, "");

  const PhotoFacts video =
      reader.ReadBuffer(test::MakeLiveMovie("2024-06-02T09:59:59+0200", "5C1D-LIVE-A"), "a.mov");
  EXPECT_EQ(video.ContentId, "5C1D-LIVE-A");
  EXPECT_EQ(video.Taken, "2024:06:02 09:59:59");
  EXPECT_EQ(video.DateFrom, DateSource::kQuickTime);
  EXPECT_EQ(
      reader.ReadBuffer(test::MakeLiveMovie("2024-06-02T09:59:59+0200", ""), "a.mov").ContentId,
      "");
  // A maker note of another maker, or one cut short, gives none.
  std::string broken = test::MakeLivePicture("2024:06:01 10:00:00", "5C1D-LIVE-A");
  broken.replace(broken.find("Apple iOS"), 5, "Bpple");
  EXPECT_EQ(reader.ReadBuffer(broken, "a.jpg").ContentId, "");
}

}  // namespace
}  // namespace kestrova
