/*
 * Composes the Vietnamese status and hint lines from plain values, using small printf-style
 * formatting helpers, and picks each language's chip colour from its code and script.
 */
#include "ui/texts.h"

#include <algorithm>
#include <cstdio>

namespace zelvan::ui::texts {
namespace {

// Output longer than 63 characters is cut off by snprintf.
std::string formatted(const char *format, double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, value);
  return buffer;
}

constexpr std::int64_t kReserveMB = 500;

}  // namespace

std::string delayLabel(double seconds) {
  std::string label = formatted("%g s", seconds);
  // %g drops trailing zeros, so 1.0 gives "1 s" and 0.5 gives "0,5 s".
  std::replace(label.begin(), label.end(), '.', ',');
  return label;
}

std::string learnedLine(int count) {
  return std::to_string(count) + "  mục, chỉ lưu trên máy này";
}

std::string updateLine(const VupaUpdateState &state, std::string_view runningVersion,
                       const std::optional<std::string> &message) {
  if (message) return *message;
  std::string using_ = "Đang dùng zelvan " + std::string(runningVersion);
  switch (state.check) {
    case VupaUpdateState::Check::checking:
      return "Đang kiểm tra…";
    case VupaUpdateState::Check::same:
    case VupaUpdateState::Check::older:
      return using_ + ": đây là bản mới nhất";
    case VupaUpdateState::Check::failed:
      return "Chưa kiểm tra được (" + state.error + "). Thử lại sau.";
    // These two states show only the running-version line.
    case VupaUpdateState::Check::none:
    case VupaUpdateState::Check::newer:
      break;
  }
  return using_;
}

std::string voiceFailure(std::string_view error) {
  return "Cài chưa được: " + std::string(error) + ". Bấm «Cài giọng nói» để thử lại.";
}

std::string mtFailure(std::string_view error) {
  return "Cài chưa được: " + std::string(error) + ". Bấm «Cài bản dịch» để thử lại.";
}

std::string freeSpaceText(std::uint64_t freeBytes) {
  return "Bật để tải về: dịch với tiếng Việt và tiếng Anh, chạy trên máy, không cần mạng. Tắt để "
         "gỡ và lấy lại chỗ. Ổ đĩa còn trống " +
         formatted("%.1f", static_cast<double>(freeBytes) / 1e9) + " GB.";
}

// The first match wins, so "vi" gets 1 whatever its script.
int chipColour(std::string_view code, std::string_view script) {
  if (code == "vi") return 1;
  if (script == "Latn") return 6;
  if (script == "Hans" || script == "Jpan" || script == "Hang") return 5;
  if (script == "Cyrl") return 3;
  if (script == "Arab" || script == "Hebr") return 4;
  return 2;
}

std::string sizeHint(bool installed, std::int64_t sizeMB) {
  return std::string(installed ? "Đã cài · " : "") + "khoảng " + std::to_string(sizeMB) + " MB";
}

std::optional<std::string> spaceRefusal(std::int64_t sizeMB, std::uint64_t freeBytes) {
  // Integer division rounds down to decimal megabytes. With sizeMB 300, 799 999 999 bytes give
  // 799, which is under 800, so it refuses; 800 000 000 bytes pass.
  auto freeMB = static_cast<std::int64_t>(freeBytes / 1000000);
  if (freeMB >= sizeMB + kReserveMB) return std::nullopt;
  return "Không đủ chỗ: cần khoảng " + std::to_string(sizeMB + kReserveMB) + " MB, còn " +
         std::to_string(freeMB) + " MB";
}

std::string jobHint(const VupaLanguageJobs::Job &job) {
  // A job that is not running is still queued; a running remove job gets fixed text, any other
  // running job its own progressText.
  if (!job.running) return "Đang chờ…";
  return job.kind == VupaLanguageJobs::Kind::remove ? "Đang gỡ…" : job.progressText;
}

}  // namespace zelvan::ui::texts
