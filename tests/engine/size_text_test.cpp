/*
 * Checks how SizeText turns a byte count into megabytes of 1024 * 1024 bytes, rounded to two
 * decimals and written with the default locale's decimal separator.
 */
#include "engine/run/size_text.h"

#include <gtest/gtest.h>

#include <QLocale>

#include "support/qt_printers.h"

namespace kestrova {
namespace {

TEST(SizeText, HalfToEvenAtTwoDecimalsWithoutTrailingZeros) {
  // 0.125 and 0.375 are exact in binary, hence true ties: one goes down to 0.12, the other up to
  // 0.38.
  const double mb = 1024.0 * 1024.0;
  const struct {
    double bytes;
    const char* text;
  } cases[] = {
      {0, "0 MB"},
      {1.5 * mb, "1.5 MB"},
      {0.125 * mb, "0.12 MB"},
      {0.375 * mb, "0.38 MB"},
      {5 * mb + 1024, "5 MB"},
      {3 * mb, "3 MB"},
      {12.5 * mb, "12.5 MB"},
      {123456789.0 * mb, "123456789 MB"},
      {-1, "0 MB"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(SizeText(c.bytes), QString::fromLatin1(c.text));
  }
}

TEST(SizeText, UsesTheUsersDecimalSeparator) {
  const QLocale saved;
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  EXPECT_EQ(SizeText(1.5 * 1024 * 1024), "1,5 MB");
  EXPECT_EQ(SizeText(1234.0 * 1024 * 1024), "1234 MB");
  // The default locale is process-wide; left German, it would reach later tests.
  QLocale::setDefault(saved);
}

}  // namespace
}  // namespace kestrova
