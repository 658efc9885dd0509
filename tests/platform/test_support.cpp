/*
 * Implements the test helpers. TempFolder makes a unique folder under the system temporary path
 * and removes it with everything in it. ScopedEnv remembers a variable's old value and restores
 * it. runGlibUntil iterates the default GLib context under a timeout. readFile and writeFile read
 * and write whole files as bytes.
 */
#include "test_support.h"

#include <glib.h>
#include <stdlib.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace zelvan::testing {
namespace fs = std::filesystem;

TempFolder::TempFolder() {
  std::string pattern = (fs::temp_directory_path() / "zelvan-test-XXXXXX").string();
  // mkdtemp replaces the XXXXXX in place, so it is given the string's own buffer.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempFolder::~TempFolder() {
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::error_code error;
  fs::remove_all(path_, error);
}

ScopedEnv::ScopedEnv(const char *name, std::optional<std::string> value) : name_(name) {
  // The old value is copied now, because the setenv or unsetenv below may invalidate getenv's
  // pointer.
  if (const char *old = std::getenv(name)) previous_ = old;
  if (value) {
    setenv(name, value->c_str(), 1);
  } else {
    unsetenv(name);
  }
}

ScopedEnv::~ScopedEnv() {
  // Restores the exact old value, including an empty one, and unsets the variable only if it was
  // unset before.
  if (previous_) {
    setenv(name_.c_str(), previous_->c_str(), 1);
  } else {
    unsetenv(name_.c_str());
  }
}

bool runGlibUntil(const std::function<bool()> &done, std::chrono::milliseconds deadline) {
  bool expired = false;
  // The timeout sets the flag on this stack frame. Because the iteration call with TRUE blocks
  // until some source is ready, this timer also makes sure the loop wakes up at the deadline.
  guint timer = g_timeout_add(
      static_cast<guint>(deadline.count()),
      [](gpointer flag) {
        *static_cast<bool *>(flag) = true;
        return G_SOURCE_REMOVE;
      },
      &expired);
  while (!done() && !expired) g_main_context_iteration(nullptr, TRUE);
  // Once it has fired, the timer is already removed by G_SOURCE_REMOVE, so it is removed here only
  // when it has not fired.
  if (!expired) g_source_remove(timer);
  // done() is asked once more, so a condition met on the last iteration still answers true even
  // when the deadline also passed.
  return done();
}

std::string readFile(const fs::path &path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void writeFile(const fs::path &path, const std::string &contents) {
  // trunc drops any earlier contents; a failed open or write is not reported.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << contents;
}

}  // namespace zelvan::testing
