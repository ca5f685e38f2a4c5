#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

struct evp_md_ctx_st;

namespace kestrova {

// What a file holds, as its SHA-256: two files with one digest hold the same bytes.
using ContentDigest = std::array<uint8_t, 32>;

// Lower-case hexadecimal, 64 characters.
std::string DigestHex(const ContentDigest& digest);

// Takes the SHA-256 of bytes given piece by piece, as a copy reads them.
class DigestBuilder {
 public:
  DigestBuilder();
  void Add(const void* bytes, size_t size);
  // The digest of everything added; the builder then starts afresh.
  ContentDigest Finish();

 private:
  struct FreeContext {
    void operator()(evp_md_ctx_st* context) const;
  };
  std::unique_ptr<evp_md_ctx_st, FreeContext> context_;
};

// The digest of what `fd` holds from its current offset to its end: none, with `error`
// set to the errno, when it cannot be read.
std::optional<ContentDigest> DigestOfRest(int fd, int& error);

// A file's digest and the number of bytes it was taken of.
struct FileDigest {
  ContentDigest Digest{};
  uint64_t Size = 0;
};

// The digest of the regular file at `path`, never read through a link nor from a FIFO;
// none when it cannot be read.
std::optional<FileDigest> DigestOfFile(const std::string& path);

}  // namespace kestrova
