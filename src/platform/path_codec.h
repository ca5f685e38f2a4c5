#pragma once

#include <QString>
#include <QStringList>
#include <string>
#include <string_view>
#include <vector>

namespace kestrova {

// Linux paths are bytes; a name that is not valid UTF-8 must still be listed, shown and
// opened again. Bytes that do not decode are carried in QString as lone surrogates
// U+DC80..U+DCFF (the "surrogate escape" scheme), so a path survives the round trip.
QString PathFromNative(std::string_view bytes);
std::string PathToNative(const QString& path);
std::vector<std::string> PathsToNative(const QStringList& paths);

}  // namespace kestrova
