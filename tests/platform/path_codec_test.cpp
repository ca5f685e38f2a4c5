/*
 * Checks that a native path turned into a QString and back keeps its bytes, valid UTF-8 or not.
 */
#include "platform/path_codec.h"

#include <gtest/gtest.h>

namespace kestrova {
namespace {

TEST(PathCodec, RoundTripsEveryByteString) {
  // A plain UTF-8 decode would put replacement characters for the malformed sequences and lose the
  // original bytes.
  const std::string cases[] = {"",
                               "/photos/a.jpg",
                               "/caf\xC3\xA9/\xE5\x86\x99.JPG",
                               "/latin1/caf\xE9.jpg",
                               "/bad/\xFF\xFE\x80.jpg",
                               "/cut/\xE5\x86",
                               "/overlong/\xC0\xAF",
                               "/surrogate/\xED\xA0\x80",
                               "/emoji/\xF0\x9F\x93\xB7"};
  for (const std::string& bytes : cases) {
    SCOPED_TRACE(bytes);
    EXPECT_EQ(PathToNative(PathFromNative(bytes)), bytes);
  }
}

// A round trip alone would also pass if bytes were decoded as Latin-1.
TEST(PathCodec, ValidUtf8DecodesAsText) {
  EXPECT_EQ(PathFromNative("/caf\xC3\xA9"), QString::fromUtf8("/café"));
  EXPECT_EQ(PathToNative(QString::fromUtf8("/café")), "/caf\xC3\xA9");
}

}  // namespace
}  // namespace kestrova
