// Helpers of the platform tests: a temporary folder, scoped environment variables, and driving
// the GLib default main context until something happens, with a deadline instead of sleeps.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace zelvan::testing {

class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder &) = delete;
  TempFolder &operator=(const TempFolder &) = delete;
  const std::filesystem::path &path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Sets (or with none, unsets) an environment variable until the scope ends.
class ScopedEnv {
 public:
  ScopedEnv(const char *name, std::optional<std::string> value);
  ~ScopedEnv();
  ScopedEnv(const ScopedEnv &) = delete;
  ScopedEnv &operator=(const ScopedEnv &) = delete;

 private:
  std::string name_;
  std::optional<std::string> previous_;
};

// Iterates the default main context until done() holds or the deadline passes; answers done().
bool runGlibUntil(const std::function<bool()> &done,
                  std::chrono::milliseconds deadline = std::chrono::seconds(10));

std::string readFile(const std::filesystem::path &path);
void writeFile(const std::filesystem::path &path, const std::string &contents);

}  // namespace zelvan::testing
