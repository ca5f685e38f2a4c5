#include "pages/pattern_box_rows.h"

#include <gtest/gtest.h>

#include "engine/naming/pattern_text.h"
#include "support/qt_printers.h"

namespace kestrova {
namespace {

constexpr int N = -1;

// The presets' texts, which the command line takes too, are the patterns of their rows.
TEST(PatternBoxRows, EveryPresetsTextParsesToThePatternOfItsRow) {
  for (const FolderRow& row : kFolderPresetRows) {
    const FolderPattern pattern = FolderPatternOf(row, false);
    const QString text = FolderPatternText(pattern) + QLatin1Char('/');
    SCOPED_TRACE(text.toStdString());
    FolderPattern closed = pattern;
    if (pattern.Pieces.size() < row.size()) closed.Pieces.emplace_back('/');
    EXPECT_EQ(ParseFolderPattern(text).Parsed, closed);
  }
  EXPECT_EQ(FolderPatternOf(kInitialFolderRow, false), DefaultFolderPattern());

  for (const NamePreset& preset : kNamePresetRows) {
    SCOPED_TRACE(preset.Text);
    const PatternParse<NamePattern> parsed = ParseNamePattern(QString::fromUtf8(preset.Text));
    EXPECT_TRUE(parsed.Ok()) << parsed.Error.toStdString();
    EXPECT_EQ(parsed.Parsed, NamePatternOf(preset.Row, {}));
  }
}

// A box without an item, on its empty item or on an index past its list adds nothing; the
// separators before the first part and after the last have no blank.
TEST(PatternBoxRows, EachBoxGivesItsItemAndNothingElse) {
  EXPECT_EQ(FolderPatternOf({7, 9, 1, 1, 4, 3, 0, N, N, N, N}, true),
            (FolderPattern{{FolderPart::Year, '/', FolderPart::Season, '_'}, true}));
  EXPECT_EQ(NamePatternOf({1, 2, 1, 0, 5, 8, 6, 6, 4}, "Trip"),
            (NamePattern{{'-', NamePart::Text, ' ', ')', NamePart::Resolution, ')'}, "Trip"}));
  EXPECT_EQ(NamePatternOf({5, N, N, N, N, N, N, N, 0}, {}), NamePattern{});
}

}  // namespace
}  // namespace kestrova
