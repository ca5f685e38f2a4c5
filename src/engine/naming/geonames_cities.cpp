#include "engine/naming/geonames_cities.h"

#include <dlfcn.h>
#include <geonames.h>

#include <memory>
#include <stdexcept>

namespace kestrova {
namespace {

// libgeonames' handles, released by their owners.
struct CityFree {
  void operator()(GeonamesCity* city) const { Release(city); }
  decltype(&geonames_city_free) Release;
};
using CityHandle = std::unique_ptr<GeonamesCity, CityFree>;
struct VariantUnref {
  void operator()(GVariant* value) const { g_variant_unref(value); }
};
using VariantHandle = std::unique_ptr<GVariant, VariantUnref>;
struct LibraryClose {
  void operator()(void* library) const { ::dlclose(library); }
};
using LibraryHandle = std::unique_ptr<void, LibraryClose>;

// libgeonames is opened when places are first wanted, not linked: loading it with the GIO
// stack it pulls in made every start of kestrova-sort about a sixth slower, for runs that
// mostly name no place. It stays loaded once opened (RTLD_NODELETE): its data registers
// with GLib, which cannot be undone safely.
class GeonamesLibrary {
 public:
  explicit GeonamesLibrary(const char* name)
      : library_(::dlopen(name, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE)) {
    if (!library_) Fail();
    Find(cityCount_, "geonames_get_n_cities");
    Find(city_, "geonames_get_city");
    Find(free_, "geonames_city_free");
    Find(name_, "geonames_city_get_name");
    Find(country_, "geonames_city_get_country");
    Find(timeZone_, "geonames_city_get_timezone");
    Find(population_, "geonames_city_get_population");
    Find(latitude_, "geonames_city_get_latitude");
    Find(longitude_, "geonames_city_get_longitude");
  }

  std::vector<GeonamesCityRecord> Cities() const;

 private:
  template <typename Function>
  void Find(Function& function, const char* symbol) {
    function = reinterpret_cast<Function>(::dlsym(library_.get(), symbol));
    if (!function) Fail();
  }
  [[noreturn]] static void Fail() {
    const char* why = ::dlerror();
    throw std::runtime_error(std::string("the place data cannot be loaded: ") +
                             (why ? why : "libgeonames is incomplete"));
  }

  LibraryHandle library_;
  decltype(&geonames_get_n_cities) cityCount_ = nullptr;
  decltype(&geonames_get_city) city_ = nullptr;
  decltype(&geonames_city_free) free_ = nullptr;
  decltype(&geonames_city_get_name) name_ = nullptr;
  decltype(&geonames_city_get_country) country_ = nullptr;
  decltype(&geonames_city_get_timezone) timeZone_ = nullptr;
  decltype(&geonames_city_get_population) population_ = nullptr;
  decltype(&geonames_city_get_latitude) latitude_ = nullptr;
  decltype(&geonames_city_get_longitude) longitude_ = nullptr;
};

// The record of a city as libgeonames keeps it: id, name, admin code, state, country
// code, country, time zone, population, latitude, longitude. Its getters translate the
// names into the process's language; the English names and the keys of their
// translations are read from the record instead.
constexpr const char* kCityRecord = "(sssssssudd)";

std::string ChildText(GVariant* record, size_t index) {
  const VariantHandle child(g_variant_get_child_value(record, index));
  return g_variant_get_string(child.get(), nullptr);
}

std::vector<GeonamesCityRecord> GeonamesLibrary::Cities() const {
  const int count = cityCount_();
  std::vector<GeonamesCityRecord> cities;
  cities.reserve(static_cast<size_t>(count > 0 ? count : 0));
  for (int i = 0; i < count; ++i) {
    const CityHandle city(city_(i), CityFree{free_});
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
      record.Name = name_(city.get());
      record.Country = country_(city.get());
    }
    record.TimeZone = timeZone_(city.get());
    record.Population = population_(city.get());
    record.Latitude = latitude_(city.get());
    record.Longitude = longitude_(city.get());
    cities.push_back(std::move(record));
  }
  return cities;
}

}  // namespace

std::vector<GeonamesCityRecord> ReadGeonamesCities(const char* library) {
  return GeonamesLibrary(library).Cities();
}

}  // namespace kestrova
