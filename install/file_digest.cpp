/*
 * Computes the SHA-256 of a file's contents with OpenSSL's EVP interface and renders it as
 * lower-case hex; isSha256Hex checks text against that same form. fileDigest opens the file, feeds
 * it to hashFile one chunk at a time, then formats the result with hex. RAII helpers release the
 * descriptor and the context on every return path.
 */
#include "file_digest.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

namespace zelvan {

namespace {

struct FileCloser {
  int fd;
  ~FileCloser() { ::close(fd); }
};

struct ContextFree {
  void operator()(EVP_MD_CTX *context) const { EVP_MD_CTX_free(context); }
};

// Two characters per byte, high nibble first: 0xa3 gives "a3", so SHA-256's 32 bytes give 64
// characters.
std::string hex(const unsigned char *bytes, unsigned size) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  for (unsigned i = 0; i < size; ++i) {
    text += kDigits[bytes[i] >> 4];
    text += kDigits[bytes[i] & 15];
  }
  return text;
}

// Feeds the whole file to the hash; false when a read fails.
bool hashFile(int fd, EVP_MD_CTX *context) {
  std::unique_ptr<unsigned char[]> chunk(new unsigned char[kDigestChunk]);
  for (;;) {
    ssize_t n = ::read(fd, chunk.get(), kDigestChunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    if (EVP_DigestUpdate(context, chunk.get(), std::size_t(n)) != 1) return false;
  }
}

}  // namespace

bool isSha256Hex(std::string_view text) {
  return text.size() == 64 && text.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

std::optional<std::string> fileDigest(const std::filesystem::path &file) {
  // O_NONBLOCK keeps the open of a FIFO from blocking; the S_ISREG check then refuses anything but
  // a regular file.
  int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return std::nullopt;
  FileCloser closer{fd};
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
  std::unique_ptr<EVP_MD_CTX, ContextFree> context(EVP_MD_CTX_new());
  if (!context || EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1) return std::nullopt;
  if (!hashFile(fd, context.get())) return std::nullopt;
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned size = 0;
  if (EVP_DigestFinal_ex(context.get(), digest, &size) != 1) return std::nullopt;
  return hex(digest, size);
}

}  // namespace zelvan
