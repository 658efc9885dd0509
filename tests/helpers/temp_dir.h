// A fresh folder under the temporary directory for one test, removed with everything in it when
// the test ends.
#pragma once

#include <string>

namespace zelvan::test {

class TempDir {
 public:
  TempDir();  // throws when no folder can be made
  ~TempDir();
  TempDir(const TempDir &) = delete;
  TempDir &operator=(const TempDir &) = delete;

  const std::string &path() const { return path_; }
  // The path of `name` inside the folder.
  std::string operator/(const std::string &name) const { return path_ + "/" + name; }
  // Writes `bytes` to the file `name` in the folder and returns its path.
  std::string write(const std::string &name, const std::string &bytes) const;

 private:
  std::string path_;
};

}  // namespace zelvan::test
