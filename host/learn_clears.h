// Clears of the learned data made by any process that shares the file. A clear writes a new
// mark beside the file ("user.tsv.cleared"); every process remembers the mark it last saw, and a
// save that finds another one knows that a clear happened elsewhere since: it forgets its own
// tables instead of merging them back into the file. Saves and clears hold a lock on
// "user.tsv.lock" meanwhile, so no save can slip between a clear's mark and its deletion.
#pragma once

#include <filesystem>
#include <string>

namespace zelvan::VupaLearn {

// Holds the lock of the learned-data file while it lives; a lock file that cannot be made or
// locked leaves the caller unlocked, as a folder that cannot be made leaves saves failing anyway.
class ClearLock {
 public:
  explicit ClearLock(const std::filesystem::path &file);
  ~ClearLock();
  ClearLock(const ClearLock &) = delete;
  ClearLock &operator=(const ClearLock &) = delete;

 private:
  int fd_ = -1;
};

// The mark of the latest clear of the file, empty when none was ever made.
std::string clearMark(const std::filesystem::path &file);
// Writes a new mark, unique to this clear; answers it, or an empty text when it could not be
// written (errno set).
std::string markClear(const std::filesystem::path &file);

}  // namespace zelvan::VupaLearn
