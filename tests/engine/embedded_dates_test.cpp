// Dates that programs other than cameras leave in PNG, TIFF, HEIF and MP4 files: the Exif
// block of ImageMagick's PNG text chunks, and the original date of XMP packets.
#include <gtest/gtest.h>

#include <QByteArray>
#include <string>

#include "engine/readers/photo_metadata_reader.h"
#include "support/bmff_bytes.h"
#include "support/jpeg_fixture.h"

namespace kestrova::test {
namespace {

std::string Zlib(std::string_view bytes) {
  // qCompress puts the length in front of the zlib stream.
  return qCompress(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())))
      .mid(4)
      .toStdString();
}

std::string Chunk(std::string_view type, std::string_view data) {
  return Big32(static_cast<uint32_t>(data.size())) + std::string(type) + std::string(data) +
         std::string(4, '\0');  // the CRC, which the reader does not check
}

std::string Png(const std::string& chunks) {
  const std::string ihdr = Big32(640) + Big32(480) + std::string("\x08\x02\0\0\0", 5);
  return "\x89PNG\r\n\x1A\n" + Chunk("IHDR", ihdr) + chunks + Chunk("IEND", "");
}

std::string Exif(const char* original, const char* modified) {
  TiffRecipe tiff;
  tiff.ifd0 = {TiffEntry::Text(0x0110, "Pixel 7")};
  if (modified != nullptr) tiff.ifd0.push_back(TiffEntry::Text(0x0132, modified));
  if (original != nullptr) tiff.exif = {TiffEntry::Text(0x9003, original)};
  return BuildTiff(tiff);
}

// ImageMagick's text: the profile's name, its length, its bytes in hex over lines.
std::string RawProfile(std::string_view bytes) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text = "\nexif\n      " + std::to_string(bytes.size()) + "\n";
  for (size_t i = 0; i < bytes.size(); ++i) {
    text += kHex[static_cast<uint8_t>(bytes[i]) >> 4U];
    text += kHex[static_cast<uint8_t>(bytes[i]) & 0xFU];
    if (i % 36 == 35) text += '\n';
  }
  return text + "\n";
}

std::string Packet(std::string_view property, std::string_view date) {
  return R"(<?xpacket begin="" id="W5M0MpCehiHzreSzNTczkc9d"?><x:xmpmeta xmlns:x="adobe:ns:meta/">)"
         R"(<rdf:RDF><rdf:Description rdf:about="" )" +
         std::string(property) + "=\"" + std::string(date) +
         R"("/></rdf:RDF></x:xmpmeta><?xpacket end="w"?>)";
}

std::string ITxt(std::string_view text, bool compressed) {
  return Chunk("iTXt", std::string("XML:com.adobe.xmp\0", 18) + (compressed ? '\x01' : '\0') +
                           std::string("\0\0\0", 3) +
                           (compressed ? Zlib(text) : std::string(text)));
}

// A TIFF whose IFD0 holds the XMP packet (tag 700, BYTE) and no date.
std::string TiffWithXmp(const std::string& packet) {
  TiffRecipe tiff;
  tiff.ifd0 = {TiffEntry::Text(0x0110, "ScanMaker"), {.tag = 700, .type = 1, .data = packet}};
  return BuildTiff(tiff);
}

std::string Mp4(std::string_view extra, uint32_t headerSeconds) {
  const std::string uuid("\xBE\x7A\xCF\xCB\x97\xA9\x42\xE8\x9C\x71\x99\x94\x91\xE3\xAF\xAC", 16);
  const std::string mvhd = std::string(4, '\0') + Big32(headerSeconds) + std::string(92, '\0');
  return Box("ftyp", std::string("isom\0\0\0\0isom", 12)) + Box("moov", Box("mvhd", mvhd)) +
         Box("mdat", std::string(32, 'm')) +
         (extra.empty() ? "" : Box("uuid", uuid + std::string(extra)));
}

// A HEIF whose meta box names a picture and an XMP item in its idat.
std::string HeifWithXmp(const std::string& packet) {
  const std::string infe1 =
      Box("infe", std::string("\x02\0\0\0", 4) + Big16(1) + Big16(0) + "hvc1" + '\0');
  const std::string infe2 = Box("infe", std::string("\x02\0\0\0", 4) + Big16(2) + Big16(0) +
                                            std::string("mime\0application/rdf+xml\0", 25));
  const std::string iloc =
      Box("iloc", std::string("\x01\0\0\0\x44\0", 6) + Big16(1) + Big16(2) + Big16(1) + Big16(0) +
                      Big16(1) + Big32(0) + Big32(static_cast<uint32_t>(packet.size())));
  const std::string meta = std::string(4, '\0') + Box("hdlr", std::string(24, '\0')) +
                           Box("pitm", std::string(4, '\0') + Big16(1)) +
                           Box("iinf", std::string(4, '\0') + Big16(2) + infe1 + infe2) + iloc +
                           Box("idat", packet);
  return Box("ftyp", std::string("heic\0\0\0\0mif1heic", 16)) + Box("meta", meta);
}

TEST(EmbeddedDates, OriginalDatesWhereOtherProgramsLeaveThem) {
  const std::string exifModified =
      "Exif" + std::string(2, '\0') + Exif(nullptr, "2025:02:02 02:02:02");
  const std::string xmp = Packet("exif:DateTimeOriginal", "2024-01-31T23:59:59+01:00");
  const struct {
    const char* what;
    const char* name;
    std::string bytes;
    const char* taken;
    DateSource from;
  } cases[] = {
      {"PNG raw profile, plain", "a.png",
       Png(Chunk("tEXt", std::string("Raw profile type exif\0", 22) +
                             RawProfile("Exif" + std::string(2, '\0') +
                                        Exif("2021:01:01 01:01:01", nullptr)))),
       "2021:01:01 01:01:01", DateSource::kExif},
      {"PNG raw profile, compressed", "a.png",
       Png(Chunk("zTXt", std::string("Raw profile type exif\0\0", 23) +
                             Zlib(RawProfile("Exif" + std::string(2, '\0') +
                                             Exif("2021:01:01 01:01:01", nullptr))))),
       "2021:01:01 01:01:01", DateSource::kExif},
      {"PNG raw profile cut short", "a.png",
       Png(Chunk("tEXt", std::string("Raw profile type exif\0\nexif\n  900\n4578", 38))), "",
       DateSource::kNone},
      {"PNG eXIf wins over a raw profile", "a.png",
       Png(Chunk("tEXt", std::string("Raw profile type exif\0", 22) + RawProfile(exifModified)) +
           Chunk("eXIf", Exif("2022:02:02 02:02:02", nullptr))),
       "2022:02:02 02:02:02", DateSource::kExif},
      {"PNG XMP", "a.png", Png(ITxt(xmp, false)), "2024:01:31 23:59:59", DateSource::kXmp},
      {"PNG XMP compressed", "a.png", Png(ITxt(xmp, true)), "2024:01:31 23:59:59",
       DateSource::kXmp},
      {"PNG XMP original over an Exif modification date, whichever comes first", "a.png",
       Png(ITxt(xmp, false) + Chunk("eXIf", Exif(nullptr, "2025:02:02 02:02:02"))),
       "2024:01:31 23:59:59", DateSource::kXmp},
      {"PNG Exif original over XMP", "a.png",
       Png(Chunk("eXIf", Exif("2022:02:02 02:02:02", nullptr)) + ITxt(xmp, false)),
       "2022:02:02 02:02:02", DateSource::kExif},
      {"PNG compressed XMP that is no zlib", "a.png",
       Png(Chunk("iTXt", std::string("XML:com.adobe.xmp\0\x01\0\0\0not zlib", 31))), "",
       DateSource::kNone},
      {"TIFF XMP", "a.tif", TiffWithXmp(xmp), "2024:01:31 23:59:59", DateSource::kXmp},
      {"MP4 XMP over the movie header", "a.mp4",
       Mp4(Packet("xmp:CreateDate", "2020-05-05T05:05:05Z"), 3'000'000'000U), "2020:05:05 05:05:05",
       DateSource::kXmp},
      {"MP4 without XMP", "a.mp4", Mp4("", 0), "", DateSource::kNone},
      {"HEIF XMP item", "a.heic", HeifWithXmp(Packet("photoshop:DateCreated", "2019-09-09")),
       "2019:09:09", DateSource::kXmp},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PhotoReader io;
    const PhotoFacts facts = io.ReadBuffer(c.bytes, QString::fromLatin1(c.name));
    EXPECT_NE(facts.FileType, 0);
    EXPECT_EQ(facts.Taken, c.taken);
    EXPECT_EQ(facts.DateFrom, c.from);
  }
}

}  // namespace
}  // namespace kestrova::test
