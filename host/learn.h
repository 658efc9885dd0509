// The learned data on disk: loaded once at start-up, saved at most every 30 seconds while the
// user types, on every deactivation and on the way out, and cleared on request. The file is the
// user's alone: its folder is made 0700 and the engine writes it 0600 through a temporary file.
#pragma once

#include <chrono>
#include <filesystem>

namespace zelvan::VupaLearn {

inline constexpr std::chrono::seconds kInterval{30};

// $XDG_DATA_HOME/zelvan/user.tsv, computed on first use; tests put it elsewhere.
const std::filesystem::path &path();
void setPath(std::filesystem::path file);

// Loads the file into the engine's learned tables: the entries taken, or a negative value
// (a missing file on first use is normal and not logged).
int load();
// After a key typed while learning is possible: marks the tables changed and saves them when
// the last save attempt is 30 seconds old or more.
void noteChange();
// Saves when anything changed since the last successful save; false when saving failed.
bool saveNow();
// Forgets everything learned, in memory and on disk.
void clear();
int count();

}  // namespace zelvan::VupaLearn
