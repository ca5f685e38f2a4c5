#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/naming/sort_options.h"
#include "engine/readers/photo_facts.h"

namespace kestrova {

// A city of the place data: names in UTF-8, in the language the index was built for.
struct PlaceCity {
  std::string Name;
  std::string Country;
  std::string TimeZone;  // IANA name, "Europe/Lisbon"
  uint32_t Population = 0;
  GeoPosition Position;
};

// What a position names: the city it lies in and its country, or the country alone, or
// nothing (both empty).
struct Place {
  std::string City;
  std::string Country;

  bool operator==(const Place&) const = default;
};

// The place of a position, offline, from the cities of libgeonames (about 24,000 with
// 15,000 inhabitants or more), by this rule (ARCHITECTURE.md, "Places"):
//  - each city within its reach counts, its reach kCityReachKm times its weight, where
//    weight = 1 + 0.25 * log10(population / 15,000), at least 1 (a city of 1.5 million
//    reaches 30 km, one of 15,000 20 km);
//  - of those the city with the least distance / weight names the place: a larger city
//    wins over a smaller one that is barely nearer (a ten times larger one when it lies
//    less than about a quarter farther);
//  - with no city within reach, the country of the nearest city within kCountryReachKm
//    names the place alone; beyond that (at sea, in a desert) nothing.
// A grid of one-degree cells, built once, answers each lookup from the cells around it.
class PlaceIndex {
 public:
  static constexpr double kCityReachKm = 20;
  static constexpr double kCountryReachKm = 100;
  // How far a video's time zone is looked for (the zone of the nearest city).
  static constexpr double kTimeZoneReachKm = 1000;

  explicit PlaceIndex(std::vector<PlaceCity> cities);

  // The cities of libgeonames with names in `language` (a gettext language such as
  // "de" or "pt_BR"; English for "en", empty or one without translations), shared by
  // every run in that language: built on the first call, kept for the next. Thread-safe.
  static std::shared_ptr<const PlaceIndex> Geonames(const QString& language);

  Place Find(GeoPosition position) const;
  // The IANA time zone of the nearest city within kTimeZoneReachKm; empty if none.
  std::string TimeZoneAt(GeoPosition position) const;

  size_t CityCount() const { return cities_.size(); }

 private:
  // The nearest city (by plain distance) within `reachKm`, and its distance; else -1.
  std::pair<int, double> Nearest(GeoPosition position, double reachKm) const;
  template <typename Visit>
  void VisitCells(GeoPosition position, double reachKm, Visit visit) const;

  std::vector<PlaceCity> cities_;
  std::vector<double> weights_;
  std::unordered_map<int32_t, std::vector<int>> cells_;
};

// Great-circle distance in km.
double DistanceKm(GeoPosition a, GeoPosition b);

// The language of place names: that of the program's texts (the translation installed,
// "en" without one).
QString ProgramPlaceLanguage();

// Whether the patterns name a place (folder parts Country, City; name part Place).
bool UsesPlaces(const SortOptions& options);

// The facts with the place of their position filled in (Country, City), and a video
// dated from a UTC time (TakenUtcSeconds) and with no offset of its own shown in the
// time zone of its place (DateFrom kPlaceTime, UtcOffsetMinutes that zone's offset then).
// `names`: whether Country and City are wanted.
PhotoFacts PlacedFacts(const PlaceIndex& places, PhotoFacts facts, bool names);

// Whether the facts are of a video whose date PlacedFacts would move to its place's zone.
bool NeedsPlaceTime(const PhotoFacts& facts);

}  // namespace kestrova
