/*
 * Builds, in temporary folders, the installed pairs a translation test needs: for each pair a
 * folder from makePair with a small model.bin, one manifest that names those files, the install
 * markers, and a wrapper script around the test backend. The other methods hand these paths out as
 * a VupaMTFiles, a helper configuration, a whole service, or environment variables for a separate
 * program. The wrapper records each process id it starts in a file that helperPids reads back.
 */
#include "installed_pairs.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "mt_manifest.h"
#include "tests/mt/pair_fixture.h"

namespace zelvan::test {
namespace fs = std::filesystem;

std::string writeScript(const TempDir &dir, const std::string &name, const std::string &body) {
  std::string path = dir.write(name, "#!/bin/sh\n" + body);
  // Replaces the permissions so the owner may read, write and run the script.
  fs::permissions(path, fs::perms::owner_all);
  return path;
}

InstalledPairs::InstalledPairs(const Rules &pairs) {
  nlohmann::json models = nlohmann::json::object();
  for (const auto &[pair, rules] : pairs) {
    mt::test::makePair(root(), pair, {.rules = rules});
    root_.write(pair + "/model.bin", "model");
    models[pair] = {
        {"commit", "test"},
        {"files", {{{"name", "model.bin"}, {"sha256", std::string(64, 'a')}, {"size", 5}}}}};
  }
  manifest_ = scripts_.write("models.json", nlohmann::json{{"models", models}}.dump());
  std::shared_ptr<VupaMTFiles> all = files();
  // The markers are written through a VupaMTFiles with the run time on, so the pairs count as
  // installed.
  for (const auto &entry : pairs) all->writePairMarker(entry.first);
  // The script appends its shell's process id, then execs the backend, which keeps that id, so the
  // recorded id is the running helper's.
  program_ = writeScript(
      scripts_, "zelvanMT",
      "echo $$ >> '" + scripts_ / "pids" + "'\nexec '" + ZELVAN_MT_TEST_PROGRAM + "' \"$@\"\n");
}

std::shared_ptr<VupaMTFiles> InstalledPairs::files(bool runtime) const {
  return std::make_shared<VupaMTFiles>(root(), readManifest(manifest_),
                                       VupaMTRuntime{"", "", runtime});
}

VupaMTHelper::Config InstalledPairs::helper(std::chrono::milliseconds requestLimit) const {
  return {program_, root(), 1, std::chrono::seconds(30), requestLimit};
}

std::shared_ptr<VupaTranslate> InstalledPairs::service(std::chrono::milliseconds requestLimit,
                                                       bool runtime) const {
  return std::make_shared<VupaTranslate>(
      VupaTranslate::Setup{files(runtime), helper(requestLimit), [] {
                             return VupaLanguages::LanguagePair{"vi", "en"};
                           }});
}

std::vector<std::pair<std::string, std::string>> InstalledPairs::environment() const {
  return {
      {"ZELVAN_MT_DIR", root()}, {"ZELVAN_MT_MANIFEST", manifest_}, {"ZELVAN_MT_HELPER", program_}};
}

std::vector<pid_t> InstalledPairs::helperPids() const {
  std::vector<pid_t> pids;
  std::ifstream file(scripts_ / "pids");
  // Reads numbers separated by whitespace; a missing file gives an empty list.
  for (pid_t pid; file >> pid;) pids.push_back(pid);
  return pids;
}

}  // namespace zelvan::test
