// The texts the installers show the user, and the description of a system error inside them.
#pragma once

#include <string>
#include <system_error>

namespace zelvan::InstallMessage {

// "tải không được (detail)": the transfer failed.
std::string downloadFailed(const std::string &detail);
// "tải không được (HTTP code)": the server answered with another status than the file.
std::string httpStatus(long code);
// The downloaded file is not the pinned one (digest or size).
inline const std::string damaged = "tệp tải về bị hỏng (sai mã kiểm tra)";
inline const std::string unpackFailed = "không giải nén được";
// The user cancelled the download.
inline const std::string cancelled = "đã huỷ tải";
// The install root or its staging folder could not be made or given its permissions.
std::string cannotCreate(const std::error_code &error);
// Moving into place or writing a marker failed.
std::string cannotWrite(const std::error_code &error);

// A short Vietnamese description of a system error for the texts above (a full disk, a folder
// without permission), or the system's own text for the rarer ones.
std::string describe(const std::error_code &error);

}  // namespace zelvan::InstallMessage
