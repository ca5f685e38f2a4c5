#pragma once

#include <string>

namespace kestrova {

// The folder with every link and "." or ".." resolved; the path as it is when the folder
// cannot be resolved (missing or gone since the scan).
std::string ResolvedFolder(const std::string& folder);

// Whether the folder `inner` is `outer` or lies below it (both resolved).
bool FolderWithin(const std::string& inner, const std::string& outer);

}  // namespace kestrova
