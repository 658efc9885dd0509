#include "update_installation.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "platform/paths.h"
#include "platform/regular_file.h"

namespace zelvan {
namespace fs = std::filesystem;
namespace {

// The file list of the Debian package, which owns every file it installed.
constexpr const char *kPackageFiles = "/var/lib/dpkg/info/zelvan.list";

// A folder the user owns and may write, by its owner and mode bits (so that a prefix made
// read-only counts as such even for root, who may write anything).
bool ownWritableFolder(const fs::path &folder) {
  struct stat info {};
  if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return false;
  return info.st_uid == ::geteuid() && (info.st_mode & S_IWUSR) != 0 &&
         ::access(folder.c_str(), W_OK) == 0;
}

bool packaged(const fs::path &program) {
  const auto list = readRegularFile(kPackageFiles, 64u << 20);
  if (!list) return false;
  std::error_code error;
  const std::string path = fs::weakly_canonical(program, error).string();
  return ("\n" + *list).find("\n" + path + "\n") != std::string::npos;
}

}  // namespace

UpdateInstallation installationAt(const fs::path &prefix) {
  bool perUser = !packaged(prefix / "bin" / "zelvan");
  for (const fs::path &folder : {prefix, prefix / "bin", prefix / "share" / "zelvan"})
    perUser = perUser && ownWritableFolder(folder);
  return {prefix, perUser};
}

std::optional<UpdateInstallation> runningInstallation() {
  const fs::path bin = executableDirectory();
  std::error_code error;
  if (bin.filename() != "bin" || !fs::is_directory(bin.parent_path() / "share" / "zelvan", error))
    return std::nullopt;
  return installationAt(bin.parent_path());
}

std::vector<pid_t> endProcessesOf(const fs::path &program) {
  std::error_code error;
  const std::string path = fs::weakly_canonical(program, error).string();
  std::vector<pid_t> ended;
  for (const fs::directory_entry &entry : fs::directory_iterator("/proc", error)) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::error_code unreadable;
    const std::string exe = fs::read_symlink(entry.path() / "exe", unreadable).string();
    if (unreadable || (exe != path && exe != path + " (deleted)")) continue;
    struct stat info {};
    if (::stat(entry.path().c_str(), &info) != 0 || info.st_uid != ::getuid()) continue;
    const pid_t pid = std::stoi(name);
    if (::kill(pid, SIGTERM) == 0) ended.push_back(pid);
  }
  return ended;
}

}  // namespace zelvan
