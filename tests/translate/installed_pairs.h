// A translation root for tests and benchmarks: pair folders for zelvanMT-testbackend (each with
// the rules of the test run time, a trained SentencePiece model and a model.bin), a manifest
// that lists them and the install markers, so the pairs count as installed. Also a helper
// program that runs zelvanMT-testbackend and notes the process id of every start, so that a test
// can stop, freeze or kill the helper the service is using.
#pragma once

#include <sys/types.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "mt_files.h"
#include "mt_helper.h"
#include "tests/helpers/temp_dir.h"
#include "translation_service.h"

namespace zelvan::test {

class InstalledPairs {
 public:
  // Pair name ("en-vi") to the test run time's rules ("SOURCE\tOUTPUT" lines).
  using Rules = std::map<std::string, std::string>;

  explicit InstalledPairs(const Rules &pairs);

  const std::string &root() const { return root_.path(); }
  const std::string &manifest() const { return manifest_; }
  // The files on disk; without the run time nothing counts as installed.
  std::shared_ptr<VupaMTFiles> files(bool runtime = true) const;
  // zelvanMT-testbackend behind a script that notes its process id, with the given time limit
  // for requests.
  VupaMTHelper::Config helper(
      std::chrono::milliseconds requestLimit = std::chrono::seconds(30)) const;
  // A service over these pairs for the pair (vi, en).
  std::shared_ptr<VupaTranslate> service(
      std::chrono::milliseconds requestLimit = std::chrono::seconds(30), bool runtime = true) const;
  // The environment a separate program needs to translate with these pairs.
  std::vector<std::pair<std::string, std::string>> environment() const;

  // The process ids of the helpers started so far, oldest first.
  std::vector<pid_t> helperPids() const;

 private:
  TempDir root_;
  TempDir scripts_;
  std::string manifest_;
  std::string program_;
};

// Writes an executable shell script and returns its path.
std::string writeScript(const TempDir &dir, const std::string &name, const std::string &body);

}  // namespace zelvan::test
