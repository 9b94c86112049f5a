/*
 * Creates a uniquely named folder that lives as long as its object, and finds the checkout's root,
 * falling back to the current folder.
 */
#include "tests/support/TempDir.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace testing_support {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "gametest-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern + "/";
}

TempDir::~TempDir() {
  // Taking an error code keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::string sourceDir() {
  const char* dir = std::getenv("GAME_SOURCE_DIR");
  std::string result = dir ? dir : ".";
  if (result.back() != '/') result += '/';
  return result;
}

}  // namespace testing_support
