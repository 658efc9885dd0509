// The texts the windows compose from values: delay labels, the learned-data line, the update,
// installer and free-space lines, the language rows' hints and chip colours.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "ui/installers.h"

namespace zelvan::ui::texts {

// "%g s" with the decimal point written as a comma: 0.35 gives "0,35 s".
std::string delayLabel(double seconds);
// The count, then "  mục, chỉ lưu trên máy này".
std::string learnedLine(int count);
// The update status line; a message of the window's own (downloading, failed or finished
// installation) takes precedence over the check's state.
std::string updateLine(const VupaUpdateState &state, std::string_view runningVersion,
                       const std::optional<std::string> &message);
std::string voiceFailure(std::string_view error);
std::string mtFailure(std::string_view error);

// The languages window's explanation with the free space in gigabytes ("%.1f").
std::string freeSpaceText(std::uint64_t freeBytes);
// Palette chip colour of a language by its script: 1 for "vi", 6 Latin, 5 Han, Japanese and
// Korean, 3 Cyrillic, 4 Arabic and Hebrew, 2 any other.
int chipColour(std::string_view code, std::string_view script);
// The hint of a language with no job: "Đã cài · " when installed, then "khoảng N MB".
std::string sizeHint(bool installed, std::int64_t sizeMB);
// The refusal when the free space (bytes) is under the download plus 500 MB; none when enough.
std::optional<std::string> spaceRefusal(std::int64_t sizeMB, std::uint64_t freeBytes);
// The hint of a language whose job is queued or running.
std::string jobHint(const VupaLanguageJobs::Job &job);

}  // namespace zelvan::ui::texts
