#include "platform/content_digest.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <new>
#include <vector>

#include "platform/unique_fd.h"

namespace kestrova {

std::string DigestHex(const ContentDigest& digest) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text;
  text.reserve(digest.size() * 2);
  for (const uint8_t byte : digest) {
    text += kHex[byte >> 4];
    text += kHex[byte & 0xf];
  }
  return text;
}

void DigestBuilder::FreeContext::operator()(evp_md_ctx_st* context) const {
  EVP_MD_CTX_free(context);
}

DigestBuilder::DigestBuilder() : context_(EVP_MD_CTX_new()) {
  if (!context_ || EVP_DigestInit_ex(context_.get(), EVP_sha256(), nullptr) != 1) {
    throw std::bad_alloc();
  }
}

void DigestBuilder::Add(const void* bytes, size_t size) {
  EVP_DigestUpdate(context_.get(), bytes, size);
}

ContentDigest DigestBuilder::Finish() {
  ContentDigest digest{};
  unsigned int size = 0;
  EVP_DigestFinal_ex(context_.get(), digest.data(), &size);
  EVP_DigestInit_ex(context_.get(), EVP_sha256(), nullptr);
  return digest;
}

std::optional<ContentDigest> DigestOfRest(int fd, int& error) {
  // One buffer per thread: a run hashes every photo, and a fresh MiB each time costs a
  // mapping and unmapping per photo.
  thread_local std::vector<char> buffer(size_t{1} << 20);
  DigestBuilder digest;
  for (;;) {
    const ssize_t got = ::read(fd, buffer.data(), buffer.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      error = errno;
      return std::nullopt;
    }
    if (got == 0) return digest.Finish();
    digest.Add(buffer.data(), static_cast<size_t>(got));
  }
}

std::optional<FileDigest> DigestOfFile(const std::string& path) {
  const UniqueFd fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  struct stat info {};
  if (!fd || ::fstat(fd.Get(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  ::posix_fadvise(fd.Get(), 0, 0, POSIX_FADV_SEQUENTIAL);
  int error = 0;
  const std::optional<ContentDigest> digest = DigestOfRest(fd.Get(), error);
  if (!digest) return std::nullopt;
  return FileDigest{*digest, static_cast<uint64_t>(info.st_size)};
}

}  // namespace kestrova
