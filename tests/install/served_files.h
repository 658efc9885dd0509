// What the download and installer tests share: a real nginx serving a folder of fixture files
// the test writes, the manual main loop pumped while background work runs, fixture archives
// made with the system tools, and a snapshot of a folder to show that a failure left it as it
// was.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "mt_files.h"
#include "platform/testing/manual_main_loop.h"
#include "tests/helpers/temp_dir.h"
#include "tests/install/nginx_server.h"

namespace zelvan::test {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Bytes that no compressor shrinks, the same for the same seed.
std::string randomBytes(std::size_t size, unsigned seed);
std::string sha256Of(const std::string &bytes);
std::string readFile(const fs::path &file);
void writeFile(const fs::path &file, const std::string &bytes);

// A ".tar.bz2" archive of `files` (paths relative to the archive's root) and of symbolic links
// (path to target), made with tar.
std::string tarBz2(const std::map<std::string, std::string> &files,
                   const std::map<std::string, std::string> &links = {});
// A zip archive of `files`, made with python3's zipfile module.
std::string zipArchive(const std::map<std::string, std::string> &files);
// A zip archive of every file under the folder, with their modes.
std::string zipFolder(const fs::path &folder);

// Every file and folder under the root with the digest of each file; empty when it is missing.
std::map<std::string, std::string> snapshot(const fs::path &root);
// The same without the staging folder, which an installer keeps verified files in on purpose.
std::map<std::string, std::string> placedFiles(const fs::path &root);

// While it lives, files can grow to `bytes` at most: a write past that fails with EFBIG, as on
// a full disk (SIGXFSZ is ignored meanwhile).
class FileSizeLimit {
 public:
  explicit FileSizeLimit(std::uint64_t bytes);
  ~FileSizeLimit();

 private:
  std::uint64_t saved_[2];
  void (*savedHandler_)(int);
};

// Translation models as the model hub serves them: pair name to its files (name and bytes).
struct ModelFile {
  std::string name;
  std::string bytes;
};
using ServedPairs = std::map<std::string, std::vector<ModelFile>>;
// The path of a pair's file on the hub, at the given commit.
std::string hubPath(const std::string &pair, const std::string &commit, const std::string &name);
// The manifest that lists the pairs' files at the commit.
VupaMTManifest manifestOf(const ServedPairs &pairs, const std::string &commit);
// A wheel-shaped zip of the translation run time, and the pins of that package served at
// "/packages/ct2.whl".
std::string runtimePackage();
VupaMTRuntime runtimePins(const std::string &package);

// A local nginx serving the folder www, with its own files in the folder `own`; the requests of
// this process go straight to it, whatever proxy the environment names.
std::unique_ptr<NginxServer> startLocalServer(const fs::path &own, const fs::path &www);

class ServedFiles : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes the file into the served folder; returns its bytes.
  std::string serve(const std::string &name, const std::string &bytes);
  // Runs the main loop until `done` holds; false when it did not within the limit.
  bool pumpUntil(const std::function<bool()> &done, std::chrono::seconds limit = 60s);
  // Whether the access log shows a request for the path resumed with a Range header (206).
  bool resumedWithRange(const std::string &path) const;

  TempDir dir;
  fs::path www;
  std::unique_ptr<NginxServer> server;
  std::shared_ptr<ManualMainLoop> loop;
};

}  // namespace zelvan::test
