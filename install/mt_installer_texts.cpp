// The texts the settings and languages windows show for the translation installer.
#include <cmath>

#include "languages.h"
#include "mt_installer.h"

namespace zelvan {

namespace {

constexpr std::string_view kTiengPrefix = "Tiếng ";

std::string shortName(std::string_view code) {
  std::string name = VupaLanguages::nameOf(code);
  if (name.rfind(kTiengPrefix, 0) == 0) name.erase(0, kTiengPrefix.size());
  return name;
}

}  // namespace

std::string VupaMTInstaller::progressText() const {
  if (fileNumber_ == 0 || fileCount_ == 0) return "Đang chuẩn bị…";
  std::string text = "Đang tải " + std::to_string(std::min(fileNumber_, fileCount_)) + "/" +
                     std::to_string(fileCount_);
  if (filePercent_ >= 0) text += " · " + std::to_string(filePercent_) + " %";
  return text + "…";
}

std::string VupaMTInstaller::languageList() {
  std::vector<std::string> names;
  for (const std::string &code : files_.installedLanguages())
    if (code != "en") names.push_back(shortName(code));
  if (names.size() >= 5) return std::to_string(names.size() + 1) + " ngôn ngữ";
  std::string list = "Anh";
  for (const std::string &name : names) list += ", " + name;
  return list;
}

std::string VupaMTInstaller::statusText() {
  const VupaMTRuntime &runtime = files_.runtime();
  if (!runtime.builtIn && !runtime.downloadable())
    return "Bản Zelvan này không dịch được: zelvanMT được dựng không kèm CTranslate2.";
  if (addRunning() && current_->code == "vi") return progressText();
  if (!files_.installedLanguages().empty())
    return "Đã cài: " + languageList() + ". Dịch ngay trên máy, không gửi chữ đi đâu.";
  return "Chưa cài. Tải khoảng " +
         std::to_string(std::llround(double(totalBytes(filesNeeded("vi"))) / 1e6)) +
         " MB một lần; sau đó dịch không cần mạng.";
}

}  // namespace zelvan
