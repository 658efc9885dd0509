/*
 * Reads whole small text files and writes them atomically. Reads accept only regular files. Writes
 * go to an mkstemp temporary beside the target, which is flushed and then renamed over it.
 */
#include "text_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

std::optional<std::string> readTextFile(const std::filesystem::path &file) {
  std::error_code error;
  // Folders, pipes and missing paths are refused before any attempt to open them.
  if (!std::filesystem::is_regular_file(file, error)) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // Only bad() is checked, because reaching the end of the file is how the copy normally stops.
  if (in.bad()) return std::nullopt;
  return text;
}

namespace {

bool writeAll(int fd, std::string_view text) {
  while (!text.empty()) {
    ssize_t written = ::write(fd, text.data(), text.size());
    if (written <= 0) return false;
    text.remove_prefix(size_t(written));
  }
  return true;
}

}  // namespace

bool writeTextFileAtomically(const std::filesystem::path &file, std::string_view text) {
  // The temporary sits in the target's folder, so the rename stays on one filesystem and replaces
  // the target in a single step.
  std::string temporary = file.string() + ".tmp-XXXXXX";
  int fd = ::mkstemp(temporary.data());
  if (fd < 0) return false;
  // fsync comes before the rename, so the new name never points at content that is not yet on
  // disk.
  bool ok = writeAll(fd, text) && ::fsync(fd) == 0;
  // The descriptor is closed even when writing failed, and a failed close also fails the write.
  ok = ::close(fd) == 0 && ok;
  ok = ok && ::rename(temporary.c_str(), file.c_str()) == 0;
  // On any failure the temporary is deleted and the target keeps its old content.
  if (!ok) ::unlink(temporary.c_str());
  return ok;
}
