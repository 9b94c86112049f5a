// FuzzFolder: a scratch folder for the client's fuzz targets, made once per process: the
// writable directory and a resource root, so that readers of files find what the target wrote.
// It lies in memory (/dev/shm) where there is one: rewriting a file on disk thousands of times a
// second waits on the disk and slows a target a hundredfold.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/io/FileUtils.h"

namespace fuzzing {

// Removed with everything in it when the process ends.
struct ScratchFolder {
  std::string path;
  ScratchFolder() {
    std::error_code error;
    const bool inMemory = std::filesystem::is_directory("/dev/shm", error);
    std::string pattern = inMemory ? "/dev/shm/fuzz-client-XXXXXX" : "/tmp/fuzz-client-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    path = pattern + "/";
    engine::FileUtils& files = engine::FileUtils::getInstance();
    files.setWritablePath(path);
    files.setResourceRoot(path);
    files.setSearchPaths({""});
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
};

inline const std::string& scratchFolder() {
  static const ScratchFolder folder;
  return folder.path;
}

inline std::string writeScratch(const std::string& name, std::string_view bytes) {
  const std::string path = scratchFolder() + name;
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return path;
}

}  // namespace fuzzing
