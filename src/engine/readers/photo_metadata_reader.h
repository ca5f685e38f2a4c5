#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/readers/photo_facts.h"
#include "platform/photo_types.h"

namespace kestrova {

class PhotoInput;

// Reads a photo's size and EXIF fields without decoding the picture. Never raises to its
// caller, never prints; the outcome is told by the facts alone.
class PhotoReader {
 public:
  static constexpr int kJpegFormat = 3;

  PhotoFacts ReadFile(const QString& path);
  // The same read for bytes in memory that stand for a file of that name (fuzzing, tests).
  PhotoFacts ReadBuffer(std::string_view bytes, const QString& name);

 private:
  // `firstBlock`: how many bytes of the input sourceBlock_ holds from the start already,
  // read there with ReadFirstBlock; nullopt for none yet.
  template <typename Open>
  PhotoFacts ReadWith(int format, std::optional<PhotoType> other, Open open,
                      std::optional<size_t> firstBlock);
  // Whether the header was read; the facts it told are left in `facts` either way.
  bool ReadJpegFacts(PhotoInput& input, PhotoFacts& facts, std::optional<size_t> firstBlock);

  // The block the JPEG data source hands to the library, kept from one read to the next.
  std::vector<uint8_t> sourceBlock_;
};

}  // namespace kestrova
