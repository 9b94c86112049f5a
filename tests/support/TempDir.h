// TempDir: a fresh folder for one test (the writable directory, a server's data folder),
// removed with everything in it when the test ends.
#pragma once

#include <string>

namespace testing_support {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  // Ends with '/'.
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + name; }

 private:
  std::string path_;
};

// The checkout's root (from GAME_SOURCE_DIR, set by ctest), ending with '/'.
std::string sourceDir();

}  // namespace testing_support
