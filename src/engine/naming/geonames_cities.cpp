#include "engine/naming/geonames_cities.h"

#include <geonames.h>

#include <memory>

namespace kestrova {
namespace {

// libgeonames' handles, released by their owners.
struct CityFree {
  void operator()(GeonamesCity* city) const { geonames_city_free(city); }
};
using CityHandle = std::unique_ptr<GeonamesCity, CityFree>;
struct VariantUnref {
  void operator()(GVariant* value) const { g_variant_unref(value); }
};
using VariantHandle = std::unique_ptr<GVariant, VariantUnref>;

// The record of a city as libgeonames keeps it: id, name, admin code, state, country
// code, country, time zone, population, latitude, longitude. Its getters translate the
// names into the process's language; the English names and the keys of their
// translations are read from the record instead.
constexpr const char* kCityRecord = "(sssssssudd)";

std::string ChildText(GVariant* record, size_t index) {
  const VariantHandle child(g_variant_get_child_value(record, index));
  return g_variant_get_string(child.get(), nullptr);
}

}  // namespace

std::vector<GeonamesCityRecord> ReadGeonamesCities() {
  const int count = geonames_get_n_cities();
  std::vector<GeonamesCityRecord> cities;
  cities.reserve(static_cast<size_t>(count > 0 ? count : 0));
  for (int i = 0; i < count; ++i) {
    const CityHandle city(geonames_get_city(i));
    if (!city) continue;
    GeonamesCityRecord record;
    if (g_variant_is_of_type(city.get(), G_VARIANT_TYPE(kCityRecord))) {
      record.Id = ChildText(city.get(), 0);
      record.Name = ChildText(city.get(), 1);
      record.CountryCode = ChildText(city.get(), 4);
      record.Country = ChildText(city.get(), 5);
    } else {
      // A record of another form: the names as the library's getters give them, untranslated
      // by the index.
      record.Name = geonames_city_get_name(city.get());
      record.Country = geonames_city_get_country(city.get());
    }
    record.TimeZone = geonames_city_get_timezone(city.get());
    record.Population = geonames_city_get_population(city.get());
    record.Latitude = geonames_city_get_latitude(city.get());
    record.Longitude = geonames_city_get_longitude(city.get());
    cities.push_back(std::move(record));
  }
  return cities;
}

}  // namespace kestrova
