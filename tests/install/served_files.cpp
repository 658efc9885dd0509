/*
 * Builds fixtures for the install tests: deterministic bytes, file reads and writes, and archives
 * made by tar and python3 run as child processes. It also provides folder snapshots with digests,
 * a temporary RLIMIT_FSIZE guard, manifests and runtime pins computed from the bytes that are
 * served, and a local nginx. The ServedFiles fixture starts the server and installs a
 * ManualMainLoop as the shared main loop in SetUp, and TearDown undoes both.
 */
#include "tests/install/served_files.h"

#include <signal.h>
#include <sys/resource.h>

#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include "file_digest.h"
#include "platform/child_process.h"

namespace zelvan::test {

// Each generator output is cut to its low byte; the same seed always gives the same bytes.
std::string randomBytes(std::size_t size, unsigned seed) {
  std::mt19937 generator(seed);
  std::string bytes(size, '\0');
  for (char &byte : bytes) byte = char(generator());
  return bytes;
}

std::string readFile(const fs::path &file) {
  std::ifstream in(file, std::ios::binary);
  // Reads raw bytes unchanged; a missing file gives an empty string.
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeFile(const fs::path &file, const std::string &bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << bytes;
}

// fileDigest takes a path, so the bytes are first written to a scratch file.
std::string sha256Of(const std::string &bytes) {
  TempDir scratch;
  return *fileDigest(scratch.write("bytes", bytes));
}

namespace {

// Closing stdin keeps the tool from waiting for input. A timeout leaves status empty, which also
// compares unequal to 0 and throws with the collected stderr.
void run(const std::vector<std::string> &argv) {
  zelvan::ChildProcess tool(argv, {}, zelvan::ChildProcess::Errors::Collect);
  tool.closeInput();
  std::optional<int> status = tool.exitStatus(60s);
  if (status != 0) throw std::runtime_error(argv[0] + " failed: " + tool.errorOutput());
}

void writeTree(const fs::path &root, const std::map<std::string, std::string> &files) {
  for (const auto &[name, bytes] : files) writeFile(root / name, bytes);
}

}  // namespace

std::string tarBz2(const std::map<std::string, std::string> &files,
                   const std::map<std::string, std::string> &links) {
  TempDir scratch;
  const fs::path tree = fs::path(scratch.path()) / "tree";
  writeTree(tree, files);
  for (const auto &[name, target] : links) {
    fs::create_directories((tree / name).parent_path());
    // The link is written as given, so its target need not exist, e.g. a path outside the tree.
    fs::create_directory_symlink(target, tree / name);
  }
  const std::string archive = scratch / "archive.tar.bz2";
  // -C with "." stores names relative to the tree, each starting with "./".
  run({"/usr/bin/tar", "-cjf", archive, "-C", scratch / "tree", "."});
  return readFile(archive);
}

std::string zipArchive(const std::map<std::string, std::string> &files) {
  TempDir scratch;
  writeTree(fs::path(scratch.path()) / "tree", files);
  return zipFolder(scratch / "tree");
}

// The script walks the folder and stores each file under its path relative to the folder; folders
// appear only through the paths of their files, so empty ones are not stored.
std::string zipFolder(const fs::path &folder) {
  TempDir scratch;
  const std::string archive = scratch / "archive.zip";
  run({"python3", "-c",
       "import os, sys, zipfile\n"
       "with zipfile.ZipFile(sys.argv[1], 'w') as z:\n"
       "  for top, _, names in os.walk(sys.argv[2]):\n"
       "    for n in names:\n"
       "      p = os.path.join(top, n); z.write(p, os.path.relpath(p, sys.argv[2]))\n",
       archive, folder.string()});
  return readFile(archive);
}

std::map<std::string, std::string> snapshot(const fs::path &root) {
  std::map<std::string, std::string> entries;
  std::error_code error;
  // Any iteration error ends the walk quietly, so a missing root gives an empty map.
  for (fs::recursive_directory_iterator entry(root, error), end; !error && entry != end;
       entry.increment(error)) {
    std::string name = fs::relative(entry->path(), root).string();
    // Keys are relative paths such as "a/b.bin"; a folder maps to the text "folder".
    entries[name] = entry->is_directory() ? "folder" : *fileDigest(entry->path());
  }
  return entries;
}

// Both the soft and hard limits are saved, but only the soft one is lowered. An unprivileged
// process can raise a soft limit back up to the hard limit, but cannot raise a hard limit, so this
// keeps the destructor able to restore the old limit.
FileSizeLimit::FileSizeLimit(std::uint64_t bytes) {
  rlimit limit{};
  getrlimit(RLIMIT_FSIZE, &limit);
  saved_[0] = limit.rlim_cur;
  saved_[1] = limit.rlim_max;
  // With SIGXFSZ ignored, a write past the limit returns EFBIG instead of killing the test
  // process.
  savedHandler_ = signal(SIGXFSZ, SIG_IGN);
  limit.rlim_cur = bytes;
  setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit() {
  rlimit limit{saved_[0], saved_[1]};
  setrlimit(RLIMIT_FSIZE, &limit);
  signal(SIGXFSZ, savedHandler_);
}

std::map<std::string, std::string> placedFiles(const fs::path &root) {
  auto entries = snapshot(root);
  // A prefix match, so "staging" itself, everything under it and any other name starting with
  // "staging" are dropped.
  std::erase_if(entries, [](const auto &entry) { return entry.first.rfind("staging", 0) == 0; });
  return entries;
}

// E.g. pair "en-vi", commit "c1" and name "model.bin" give
// "/quickmt/quickmt-en-vi/resolve/c1/model.bin".
std::string hubPath(const std::string &pair, const std::string &commit, const std::string &name) {
  return "/quickmt/quickmt-" + pair + "/resolve/" + commit + "/" + name;
}

// Every pair gets the same commit, and its bytes are the sum of its file sizes, e.g. files of 10
// and 7 bytes give 17.
VupaMTManifest manifestOf(const ServedPairs &pairs, const std::string &commit) {
  VupaMTManifest manifest;
  for (const auto &[pair, files] : pairs) {
    VupaMTModel &model = manifest[pair];
    model.commit = commit;
    for (const ModelFile &file : files) {
      model.files.push_back({file.name, sha256Of(file.bytes), std::int64_t(file.bytes.size())});
      model.bytes += std::int64_t(file.bytes.size());
    }
  }
  return manifest;
}

std::string runtimePackage() {
  return zipArchive({{"ctranslate2.libs/libctranslate2.so.4", "elf"},
                     {"ctranslate2.libs/libgomp.so.1", "elf"},
                     {"ctranslate2/__init__.py", "python"}});
}

// Aggregate initialization, so the values follow the field order of VupaMTRuntime. The digest and
// size come from the same package bytes a test serves, so they match what is downloaded.
VupaMTRuntime runtimePins(const std::string &package) {
  return {sha256Of(package),   "libctranslate2.so.4",        false,
          "/packages/ct2.whl", std::int64_t(package.size()), "ctranslate2.libs/*"};
}

// Both spellings are set because clients may read either one.
std::unique_ptr<NginxServer> startLocalServer(const fs::path &own, const fs::path &www) {
  ::setenv("no_proxy", "127.0.0.1", 1);
  ::setenv("NO_PROXY", "127.0.0.1", 1);
  fs::create_directories(www);
  fs::create_directories(own);
  return std::make_unique<NginxServer>(own.string(), www.string());
}

// The server starts before the loop is shared, and the code under test then posts its work to the
// shared loop.
void ServedFiles::SetUp() {
  www = fs::path(dir.path()) / "www";
  server = startLocalServer(dir / "nginx", www);
  loop = std::make_shared<ManualMainLoop>();
  MainLoop::setShared(loop);
}

// Clears the shared loop before stopping nginx, reversing SetUp.
void ServedFiles::TearDown() {
  MainLoop::setShared(nullptr);
  server.reset();
}

std::string ServedFiles::serve(const std::string &name, const std::string &bytes) {
  writeFile(www / name, bytes);
  return bytes;
}

// Each pass runs the loop until it is idle and then checks done, sleeping 2 ms between passes; the
// deadline is checked before each pass.
bool ServedFiles::pumpUntil(const std::function<bool()> &done, std::chrono::seconds limit) {
  for (auto deadline = std::chrono::steady_clock::now() + limit;
       std::chrono::steady_clock::now() < deadline; std::this_thread::sleep_for(2ms)) {
    loop->runUntilIdle();
    if (done()) return true;
  }
  return false;
}

// E.g. path "/m.bin" matches the line "GET /m.bin 206 bytes=100- 412".
bool ServedFiles::resumedWithRange(const std::string &path) const {
  for (const std::string &line : server->accessLog())
    if (line.rfind("GET " + path + " 206 bytes=", 0) == 0) return true;
  return false;
}

}  // namespace zelvan::test
