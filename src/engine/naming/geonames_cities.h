#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kestrova {

// A city as libgeonames keeps it, names in English (UTF-8). This header and its source
// include no Qt header: GLib's headers, which libgeonames includes, clash with Qt's
// keywords.
struct GeonamesCityRecord {
  std::string Id;  // geonames.org's id: the key of the city's translations
  std::string Name;
  std::string CountryCode;  // ISO 3166: the key of the country's translations
  std::string Country;
  std::string TimeZone;
  uint32_t Population = 0;
  double Latitude = 0;
  double Longitude = 0;
};

// The library that holds the cities, opened on the first read.
inline constexpr const char* kGeonamesLibrary = "libgeonames.so.0";

// Every city of libgeonames' data, which is built into the library. Throws
// std::runtime_error, saying why, when the library cannot be loaded.
std::vector<GeonamesCityRecord> ReadGeonamesCities(const char* library = kGeonamesLibrary);

}  // namespace kestrova
