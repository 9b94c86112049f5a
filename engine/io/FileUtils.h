// FileUtils: where content is found (ordered search paths) and where the game may write (the
// writable directory). Every content read of the game goes through here.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class FileUtils {
 public:
  static FileUtils& getInstance();

  // Search paths are tried in order; a relative one is taken relative to the resource root.
  // Each is kept with a trailing '/'. After them the resource root itself is tried.
  void setSearchPaths(const std::vector<std::string>& paths);
  const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }
  void addSearchPath(const std::string& path, bool front = false);

  // The folder that relative search paths start from (the host's Resources folder).
  void setResourceRoot(const std::string& root);
  const std::string& getResourceRoot() const { return resourceRoot_; }

  // The first existing file `name` along the search paths; an absolute existing path is taken as
  // it is. Empty when nothing is found (an empty name or one holding a NUL finds nothing).
  std::string fullPathForFilename(const std::string& name) const;
  bool isFileExist(const std::string& name) const;
  // `name` in the folder of the file `relativeTo` (a sheet's texture, a font's pages) when it is
  // there, otherwise along the search paths.
  std::string fullPathFromRelativeFile(const std::string& name,
                                       const std::string& relativeTo) const;

  // The whole file (found as above); nullopt when it cannot be read.
  std::optional<std::vector<uint8_t>> getFileData(const std::string& name) const;
  std::optional<std::string> getStringFromFile(const std::string& name) const;
  // The whole file at `path` itself (no search); nullopt when it cannot be read.
  static std::optional<std::string> readFile(const std::string& path);

  // The writable directory always ends with '/'; setting it creates it when missing. Until it is
  // set it is $XDG_DATA_HOME/tufty/, else ~/.local/share/tufty/ (also created when missing). Tests
  // set their own folder so that no test sees another's files.
  void setWritablePath(const std::string& path);
  const std::string& getWritablePath() const { return writablePath_; }

  // Writes `bytes` to `path` atomically: a temporary file in the same folder, flushed, then
  // renamed over the target, so a crash never leaves a half-written file.
  // Logs and returns false when the file cannot be written; the previous file is then untouched.
  static bool writeFileAtomically(const std::string& path, const std::string& bytes);
  // True when the file existed and was removed.
  static bool removeFile(const std::string& path);

 private:
  FileUtils();
  std::string resolveSearchPath(const std::string& searchPath) const;
  std::vector<std::string> searchPaths_;
  std::string resourceRoot_;
  std::string writablePath_;
};

}  // namespace engine
