// Build-time identity of the program: every reverse-DNS name (notifications, queue labels,
// connection names) begins with AppIdPrefix.
#pragma once

#include <string>
#include <string_view>

#ifndef ZELVAN_APP_ID_PREFIX
#error "ZELVAN_APP_ID_PREFIX must be defined by the build"
#endif

namespace zelvan {

inline constexpr std::string_view AppIdPrefix = ZELVAN_APP_ID_PREFIX;

// AppIdPrefix followed by a suffix such as ".settingsChanged".
inline std::string appId(std::string_view suffix) {
  return std::string(AppIdPrefix) + std::string(suffix);
}

// Process-wide notification names, posted with no object on the default notification centre.
namespace Notification {
inline const std::string settingsChanged = appId(".settingsChanged");
inline const std::string hotkeysChanged = appId(".hotkeysChanged");
inline const std::string mtChanged = appId(".mtChanged");
inline const std::string updateChanged = appId(".updateChanged");
}  // namespace Notification

}  // namespace zelvan
