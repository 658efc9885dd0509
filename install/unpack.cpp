#include "unpack.h"

#include <vector>

#include "platform/child_process.h"

namespace zelvan {

namespace {

// The archives are a few hundred megabytes at most; a tool still running after this is stuck.
constexpr std::chrono::minutes kToolLimit{10};

bool runTool(const std::vector<std::string> &argv) {
  ChildProcess tool(argv);
  if (!tool.started()) return false;
  tool.closeInput();
  std::optional<int> status = tool.exitStatus(kToolLimit);
  if (!status) status = tool.terminate(1s);
  return status == 0;
}

}  // namespace

bool unpackTarBz2(const std::filesystem::path &archive, const std::filesystem::path &folder) {
  // The files become the user's own, with the user's umask, even when the archive says otherwise
  // and the installer runs as root.
  return runTool({"/usr/bin/tar", "-xjf", archive.string(), "-C", folder.string(),
                  "--no-same-owner", "--no-same-permissions"});
}

bool unpackZipMembers(const std::filesystem::path &archive, const std::string &pattern,
                      const std::filesystem::path &folder) {
  return runTool(
      {"/usr/bin/unzip", "-q", "-j", "-o", archive.string(), pattern, "-d", folder.string()});
}

bool unpackZip(const std::filesystem::path &archive, const std::filesystem::path &folder) {
  return runTool({"/usr/bin/unzip", "-q", archive.string(), "-d", folder.string()});
}

}  // namespace zelvan
