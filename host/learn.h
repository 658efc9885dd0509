// The learned data on disk: loaded once at start-up, saved at most every 30 seconds while the
// user types, on deactivation (at most once a second) and on the way out, and cleared on request.
// The file is the user's alone: its folder is made 0700 and the engine writes it 0600 through a
// temporary file.
//
// Saves merge into the file already on disk, so that what another process saved meanwhile, or
// what a load that stopped short left unread, is kept; what another process cleared is not
// brought back (see learn_clears.h). A file that cannot be used (unreadable,
// not a regular file, not a learned-data file, a newer version's) is moved aside to
// "user.tsv.bad-<UTC time>" and logged once. Saves run on a queue of its own: the key that makes
// the periodic save due only takes a copy of the learned tables, on the main loop after the key,
// and a field that loses the focus only takes the copy; only the way out waits for the file.
#pragma once

#include <chrono>
#include <filesystem>

namespace zelvan::VupaLearn {

inline constexpr std::chrono::seconds kInterval{30};
// The focus can move many times a second (tabbing through a form, flipping between windows):
// a focus out saves at once unless the last focus out saved less than this long ago; then one save
// follows when this time is up, for all the focus outs in it.
inline constexpr std::chrono::seconds kFocusOutGap{1};

// $XDG_DATA_HOME/zelvan/user.tsv, computed on first use; tests put it elsewhere.
const std::filesystem::path &path();
void setPath(std::filesystem::path file);

// Loads the file into the engine's learned tables: the entries taken, or a negative value
// (a missing file on first use is normal and not logged).
int load();
// After the learned tables may have changed (the engine committed a word, or a reset counted the
// last one) while learning is possible: marks them changed and, when the last save attempt is 30
// seconds old or more, saves them in the background. Saves at focus out follow these marks only.
void noteChange();
// At a focus out: saves in the background when anything changed since the last successful save,
// now or once kFocusOutGap has passed since the last focus out saved. The copy of the learned
// tables is taken when the save begins, the file is written on the save queue. Returns at once.
void saveInBackground();
// Saves what changed at once, whenever the last save was, and waits for it (and for any save still
// running); false when saving failed. For the way out of the process, where nothing may be left
// unwritten.
bool saveNow();
// Waits for the saves running in the background.
void waitForSaves();
// Forgets everything learned, in memory and on disk; the old file is not merged back later, by
// this process or by any other that shares it.
void clear();
int count();

}  // namespace zelvan::VupaLearn
