/*
 * Builds the Vietnamese error texts shown to the user, each wrapping a detail, an HTTP code or a
 * described system error in parentheses.
 */
#include "install_messages.h"

#include <cerrno>

namespace zelvan::InstallMessage {

std::string downloadFailed(const std::string &detail) {
  // An empty detail shows as "?", so the parentheses are never empty.
  return "tải không được (" + (detail.empty() ? std::string("?") : detail) + ")";
}

std::string httpStatus(long code) {
  return "tải không được (HTTP " + std::to_string(code) + ")";
}

std::string cannotCreate(const std::error_code &error) {
  return "không tạo được thư mục cài (" + describe(error) + ")";
}

std::string cannotWrite(const std::error_code &error) {
  return "không ghi được vào thư mục cài (" + describe(error) + ")";
}

std::string describe(const std::error_code &error) {
  // Only errno-based codes are mapped; codes from other categories fall through to their own
  // message().
  if (error.category() == std::generic_category() || error.category() == std::system_category()) {
    switch (error.value()) {
      case ENOSPC:
      case EDQUOT:
        return "ổ đĩa đã đầy";
      case EFBIG:
        return "tệp vượt quá giới hạn kích thước";
      case EACCES:
      case EPERM:
        return "không có quyền";
      case EROFS:
        return "ổ đĩa chỉ đọc";
      default:
        break;
    }
  }
  return error.message();
}

}  // namespace zelvan::InstallMessage
