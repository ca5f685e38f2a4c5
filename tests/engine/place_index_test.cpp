// The place of a position: the rule on cities made up for it, the real place data on a
// table of well-known places, place data that cannot be loaded, translated names, and a
// travel video's day.
#include "engine/naming/place_index.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QDateTime>
#include <QTimeZone>
#include <stdexcept>

#include "engine/naming/geonames_cities.h"
#include "engine/naming/pattern_text.h"
#include "engine/naming/target_folder_rule.h"
#include "engine/naming/target_name_rule.h"

namespace kestrova {
namespace {

// A point `km` east of `from` along its parallel.
GeoPosition East(GeoPosition from, double km) {
  // One degree of longitude spans 111.195 km at the equator and shrinks with the cosine of the
  // latitude, so 12 km at latitude 45 is 12 / 78.6, about 0.153 degrees. A negative `km` goes
  // west. The longitude is not wrapped at 180, so callers keep away from the date line.
  return {from.Latitude, from.Longitude + km / (111.195 * std::cos(from.Latitude * M_PI / 180))};
}

TEST(PlaceRule, LargerCityWinsWhenSmallerIsBarelyNearer) {
  const GeoPosition here{45, 10};
  // The two cities lie on opposite sides of `here`, so each distance can be set without moving the
  // other city.
  const auto index = [&](double smallKm, double largeKm) {
    return PlaceIndex({{"Small", "Land", "Europe/Rome", 20000, East(here, smallKm)},
                       {"Large", "Land", "Europe/Rome", 2000000, East(here, -largeKm)}});
  };
  // Distance alone does not decide: at 10 against 12 km the city of two million wins, while at 5
  // against 12 km the small one is near enough to keep its place.
  EXPECT_EQ(index(10, 12).Find(here), (Place{"Large", "Land"})) << "barely nearer";
  EXPECT_EQ(index(5, 12).Find(here), (Place{"Small", "Land"})) << "clearly nearer";
  EXPECT_EQ(index(1, 2).Find(here), (Place{"Small", "Land"})) << "inside the small city";
  EXPECT_EQ(index(19, 60).Find(here), (Place{"Small", "Land"})) << "large city out of reach";
  // Reach grows with population: 25 km is too far for 20000 people, yet 29 km is still within
  // reach of two million. The case above bounds the large city's reach below 60 km.
  EXPECT_EQ(index(25, 29).Find(here), (Place{"Large", "Land"})) << "small city out of reach";
}

TEST(PlaceRule, CountryAloneThenNothing) {
  const GeoPosition here{30, -100};
  const PlaceIndex index({{"Town", "Land", "America/Chicago", 15000, East(here, 60)}});
  // At 60 km the town is too far to name the city but near enough to give the country.
  EXPECT_EQ(index.Find(here), (Place{"", "Land"}));
  // 50 km west of `here` is 110 km from the town, too far even for the country. The time zone
  // below still comes from that town, so it has a wider reach than the names.
  EXPECT_EQ(index.Find(East(here, -50)), Place{});
  EXPECT_EQ(index.TimeZoneAt(East(here, -50)), "America/Chicago");
}

TEST(PlaceRule, AcrossTheDateLineAndNearThePole) {
  const PlaceIndex index({{"East", "Fiji", "Pacific/Fiji", 50000, {-16.5, 179.95}},
                          {"North", "Norway", "Arctic/Longyearbyen", 20000, {78.22, 15.65}}});
  // The two longitudes are 0.1 degrees apart across the date line, about 11 km here, but a plain
  // subtraction gives 359.9 degrees.
  EXPECT_EQ(index.Find({-16.5, -179.95}).City, "East");
  // At this latitude 0.65 degrees of longitude is only about 15 km, so a search by a fixed span of
  // degrees would miss cities in reach.
  EXPECT_EQ(index.Find({78.25, 15.0}).City, "North");
  EXPECT_EQ(index.Find({89.9, 0}), Place{});
}

TEST(PlaceTable, WellKnownPlacesFromTheRealData) {
  const auto index = PlaceIndex::Geonames(QStringLiteral("en"));
  // An index without cities would still satisfy the rows that expect no place, so the count is
  // checked first and ends the test if it is too low.
  ASSERT_GT(index->CityCount(), 20000U);
  const struct {
    const char* what;
    GeoPosition at;
    Place want;
  } cases[] = {
      {"Lisbon, Praça do Comércio", {38.7075, -9.1364}, {"Lisbon", "Portugal"}},
      {"Paris, Place de la Concorde", {48.8656, 2.3212}, {"Paris", "France"}},
      {"Madrid, Puerta del Sol", {40.4169, -3.7035}, {"Madrid", "Spain"}},
      {"Rome, Piazza Venezia", {41.8960, 12.4823}, {"Rome", "Italy"}},
      {"Vienna, Stephansplatz", {48.2085, 16.3731}, {"Vienna", "Austria"}},
      {"Berlin, Alexanderplatz", {52.5219, 13.4132}, {"Berlin", "Germany"}},
      {"Prague, Old Town Square", {50.0875, 14.4213}, {"Prague", "Czech Republic"}},
      {"Buenos Aires, Plaza de Mayo", {-34.6083, -58.3712}, {"Buenos Aires", "Argentina"}},
      {"Canberra, Parliament House", {-35.3081, 149.1245}, {"Canberra", "Australia"}},
      {"Mid-Atlantic", {30.0, -40.0}, {}},
      {"Empty Quarter", {20.0, 50.5}, {}},
      {"Sahara, Tanezrouft", {22.0, 0.5}, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(index->Find(c.at), c.want) << c.what;
}

TEST(PlaceTable, PlaceDataThatCannotBeLoadedIsAnErrorNotAnEmptyMap) {
  try {
    // Reaching the line after this call means nothing was thrown. The message must name the
    // library, so that the reader of the error knows which file failed to load.
    ReadGeonamesCities("libkestrova-no-places.so.0");
    ADD_FAILURE() << "cities read from a library that does not exist";
  } catch (const std::runtime_error& error) {
    EXPECT_THAT(error.what(), ::testing::HasSubstr("libkestrova-no-places.so.0"));
  }
}

TEST(PlaceTable, GermanNamesWhereTheDataHasThem) {
  const auto index = PlaceIndex::Geonames(QStringLiteral("de_DE"));
  EXPECT_EQ(index->Find({48.1374, 11.5755}), (Place{"München", "Deutschland"}));
  EXPECT_EQ(index->Find({38.7075, -9.1364}), (Place{"Lissabon", "Portugal"}));
  EXPECT_EQ(index->Find({48.2085, 16.3731}), (Place{"Wien", "Österreich"}));
}

PhotoFacts Video(int64_t utc, GeoPosition at) {
  PhotoFacts facts;
  facts.Type = PhotoType::kVideo;
  // The date text is the UTC moment on this machine's clock, so it varies with the system time
  // zone. Tests compare it only with itself or after conversion to the place's zone.
  facts.Taken = QDateTime::fromSecsSinceEpoch(utc, QTimeZone::systemTimeZone())
                    .toString(QStringLiteral("yyyy:MM:dd HH:mm:ss"))
                    .toStdString();
  facts.DateFrom = DateSource::kMovieHeader;
  facts.TakenUtcSeconds = utc;
  facts.Position = at;
  return facts;
}

TEST(PlaceTime, ATravelVideosDayIsThatOfItsPlace) {
  const auto index = PlaceIndex::Geonames(QStringLiteral("en"));
  // 08:00 in Tokyo on 1 June 2024 is 23:00 UTC on 31 May.
  const int64_t utc = QDateTime(QDate(2024, 5, 31), QTime(23, 0), Qt::UTC).toSecsSinceEpoch();
  // The day changes with the zone: 23:00 UTC plus 540 minutes is 08:00 on the next day. The last
  // argument asks for the place names as well.
  const PhotoFacts tokyo = PlacedFacts(*index, Video(utc, {35.6812, 139.7671}), true);
  EXPECT_EQ(tokyo.Taken, "2024:06:01 08:00:00");
  EXPECT_EQ(tokyo.DateFrom, DateSource::kPlaceTime);
  EXPECT_EQ(tokyo.UtcOffsetMinutes, 540);
  EXPECT_EQ(tokyo.City, "Tokyo");
  // New York in winter: five hours behind.
  const int64_t winter = QDateTime(QDate(2024, 1, 2), QTime(3, 30), Qt::UTC).toSecsSinceEpoch();
  // 03:30 UTC less 300 minutes is 22:30 on the day before. Without names the date is still
  // converted, as the two are independent.
  const PhotoFacts newYork = PlacedFacts(*index, Video(winter, {40.7580, -73.9855}), false);
  EXPECT_EQ(newYork.Taken, "2024:01:01 22:30:00");
  EXPECT_EQ(newYork.UtcOffsetMinutes, -300);
  EXPECT_EQ(newYork.City, "") << "names not asked for";

  // A video whose date states its own offset, or a photo, keeps its date.
  PhotoFacts own = Video(utc, {35.6812, 139.7671});
  own.DateFrom = DateSource::kQuickTime;
  own.TakenUtcSeconds.reset();
  EXPECT_EQ(PlacedFacts(*index, own, false).Taken, own.Taken);
  PhotoFacts photo = Video(utc, {35.6812, 139.7671});
  // The UTC seconds and position are still set here, so it is the source of the date that prevents
  // the conversion.
  photo.DateFrom = DateSource::kExif;
  EXPECT_EQ(PlacedFacts(*index, photo, false).DateFrom, DateSource::kExif);
}

TEST(PlaceFolders, PlacePartsFillAndCloseUp) {
  const auto folder = [](const char* pattern, const char* country, const char* city) {
    SortOptions options;
    const PatternParse<FolderPattern> parsed = ParseFolderPattern(QString::fromUtf8(pattern));
    EXPECT_TRUE(parsed.Ok()) << pattern << ": " << parsed.Error.toStdString();
    options.Folders = parsed.Parsed;
    return FolderTextFor(options, "2024:05:01 10:00:00", QStringLiteral("/in/a.jpg"), country,
                         city);
  };
  EXPECT_EQ(folder("Year/Country/City/", "Portugal", "Lisbon"), "2024/Portugal/Lisbon");
  // An empty part takes its whole folder level with it, leaving no doubled or trailing slash.
  EXPECT_EQ(folder("Year/Country/City/", "Portugal", ""), "2024/Portugal");
  EXPECT_EQ(folder("Year/Country/City/", "", ""), "2024");
  EXPECT_EQ(folder("Year-Month City/", "Portugal", "Lisbon"), "2024-05 Lisbon");
  // The separator beside an empty part goes too, here the space before City; in the Country_Year
  // case below it is the underscore after it.
  EXPECT_EQ(folder("Year-Month City/", "", ""), "2024-05");
  EXPECT_EQ(folder("Year-Month City", "", ""), "2024-05");
  EXPECT_EQ(folder("City/Year/", "", ""), "2024");
  EXPECT_EQ(folder("Country_Year/Month/", "", ""), "2024/05");
  // The slash and the line break each become an underscore, so a city name cannot add a folder
  // level.
  EXPECT_EQ(folder("Year/City/", "Ø", "a/b\nc"), "2024/a_b_c") << "made fit for a name";
  EXPECT_EQ(folder("Year/City/", "X", ".."), "2024") << "no folder named ..";
  EXPECT_EQ(folder("Year/Month/", "Portugal", "Lisbon"), "2024/05");
  EXPECT_EQ(FolderPatternText(ParseFolderPattern(QStringLiteral("Year-Month City/")).Parsed),
            "Year-Month City/");
}

TEST(PlaceNames, PlacePartIsTheCityElseTheCountry) {
  const auto name = [](const char* pattern, const char* country, const char* city) {
    SortOptions options;
    const PatternParse<NamePattern> parsed = ParseNamePattern(QString::fromUtf8(pattern));
    EXPECT_TRUE(parsed.Ok()) << pattern << ": " << parsed.Error.toStdString();
    options.Rename = parsed.Parsed;
    PhotoFacts facts;
    facts.Taken = "2024:05:01 10:00:00";
    facts.Country = country;
    facts.City = city;
    return NewNameBase(options, facts, "IMG_1.jpg", false);
  };
  EXPECT_EQ(name("Date_Place", "Portugal", "Lisbon"), "2024-05-01_Lisbon");
  EXPECT_EQ(name("Date_Place", "Portugal", ""), "2024-05-01_Portugal");
  EXPECT_EQ(name("Date_Place", "", ""), "2024-05-01");
  EXPECT_EQ(name("Place Date", "", ""), "2024-05-01");
  // Both brackets go with the empty part between them, not just the one before it.
  EXPECT_EQ(name("Date(Place)", "", ""), "2024-05-01");
  EXPECT_EQ(name("Place", "", ""), "IMG_1") << "a name of nothing keeps the old one";
  EXPECT_EQ(name("Date_Place", "", "Saint/Denis"), "2024-05-01_Saint_Denis");
}

}  // namespace
}  // namespace kestrova
