#include "platform/search_masks.h"

#include <QStringList>

namespace kestrova {
namespace {

char16_t Folded(QChar c) {
  const char16_t u = c.unicode();
  if (u < 0x80) return (u >= 'A' && u <= 'Z') ? static_cast<char16_t>(u + ('a' - 'A')) : u;
  return c.toCaseFolded().unicode();
}

// Greedy wildcard match that backtracks only to the last "*": linear for masks like
// "*.jpg", never exponential.
bool Matches(QStringView foldedMask, QStringView name) {
  qsizetype m = 0;
  qsizetype n = 0;
  qsizetype starMask = -1;
  qsizetype starName = 0;
  while (n < name.size()) {
    if (m < foldedMask.size() && foldedMask[m] == u'*') {
      starMask = m++;
      starName = n;
    } else if (m < foldedMask.size() &&
               (foldedMask[m] == u'?' || foldedMask[m].unicode() == Folded(name[n]))) {
      ++m;
      ++n;
    } else if (starMask >= 0) {
      m = starMask + 1;
      n = ++starName;
    } else {
      return false;
    }
  }
  while (m < foldedMask.size() && foldedMask[m] == u'*') ++m;
  return m == foldedMask.size();
}

}  // namespace

SearchMasks SearchMasks::Parse(const QString& searchMask) {
  SearchMasks parsed;
  for (const QString& part : searchMask.split(u';')) {
    const QString mask = part.trimmed();
    if (mask.isEmpty()) continue;
    QString folded;
    folded.reserve(mask.size());
    for (const QChar c : mask) folded.append(QChar(Folded(c)));
    parsed.masks_.push_back(folded);
  }
  return parsed;
}

int SearchMasks::FirstMatch(QStringView name) const {
  for (size_t i = 0; i < masks_.size(); ++i) {
    if (Matches(masks_[i], name)) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace kestrova
