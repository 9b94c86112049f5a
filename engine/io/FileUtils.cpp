// FileUtils: content lookup along the search paths and the writable directory. Every call here
// uses the non-throwing std::filesystem overloads: odd names and missing folders give an empty
// result or false, never an exception across the engine boundary.
#include "engine/io/FileUtils.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/core/Log.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

// Finds content files and reads them whole, and creates, replaces and removes files. A name is
// tried against the search paths in order and then the resource root, and the path found goes to
// readFile. Roots and search paths are stored with a trailing slash, so lookups join them to a
// name by plain concatenation. Writing and removing take the path as given, without any lookup.
std::string withTrailingSlash(std::string path) {
  if (!path.empty() && path.back() != '/') path += '/';
  return path;
}

bool isAbsolute(const std::string& path) { return !path.empty() && path.front() == '/'; }

// A name with an embedded NUL would be cut short by every C call below and name another file.
bool isUsableName(const std::string& name) {
  return !name.empty() && name.find('\0') == std::string::npos;
}

bool isRegularFile(const std::string& path) {
  std::error_code error;
  return fs::is_regular_file(path, error);
}

// A variable that is set but empty counts as unset, so the choice falls through to the next one.
std::string defaultWritablePath() {
  if (const char* dataHome = std::getenv("XDG_DATA_HOME"); dataHome && *dataHome)
    return std::string(dataHome) + "/tufty/";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::string(home) + "/.local/share/tufty/";
  return (fs::temp_directory_path() / "tufty").string();
}

// write() may take only part of the bytes, so the cursor moves on by what was accepted until
// nothing is left. A signal that interrupts the call just repeats it.
bool writeAll(int descriptor, const std::string& bytes) {
  const char* cursor = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    ssize_t written = ::write(descriptor, cursor, left);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    cursor += written;
    left -= static_cast<std::size_t>(written);
  }
  return true;
}

}  // namespace

FileUtils& FileUtils::getInstance() {
  // Built on first use; the language guarantees a single initialisation even when threads race for
  // it.
  static FileUtils instance;
  return instance;
}

FileUtils::FileUtils() {
  std::error_code error;
  fs::path current = fs::current_path(error);
  // Without a readable current directory the root stays relative, and the system resolves it at
  // each access.
  resourceRoot_ = error ? std::string("./") : withTrailingSlash(current.string());
  writablePath_ = withTrailingSlash(defaultWritablePath());
  fs::create_directories(writablePath_, error);
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
  searchPaths_.clear();
  for (const std::string& path : paths) searchPaths_.push_back(withTrailingSlash(path));
}

// Position is precedence: a path added at the front hides files of the same name in the later
// ones.
void FileUtils::addSearchPath(const std::string& path, bool front) {
  std::string normalised = withTrailingSlash(path);
  if (front)
    searchPaths_.insert(searchPaths_.begin(), normalised);
  else
    searchPaths_.push_back(normalised);
}

void FileUtils::setResourceRoot(const std::string& root) {
  resourceRoot_ = withTrailingSlash(root.empty() ? std::string("./") : root);
}

// Relative search paths are joined to the root at lookup time, so a later setResourceRoot() moves
// them along with it.
std::string FileUtils::resolveSearchPath(const std::string& searchPath) const {
  return isAbsolute(searchPath) ? searchPath : resourceRoot_ + searchPath;
}

// With root "/game/" and search path "hd/", "a.png" is tried as "/game/hd/a.png" and then as
// "/game/a.png". An absolute name is checked as it stands, with no fallback.
std::string FileUtils::fullPathForFilename(const std::string& name) const {
  if (!isUsableName(name)) return {};
  if (isAbsolute(name)) return isRegularFile(name) ? name : std::string();
  for (const std::string& searchPath : searchPaths_) {
    std::string candidate = resolveSearchPath(searchPath) + name;
    if (isRegularFile(candidate)) return candidate;
  }
  std::string candidate = resourceRoot_ + name;
  return isRegularFile(candidate) ? candidate : std::string();
}

// With relativeTo "/fonts/a.fnt", "a.png" is tried first as "/fonts/a.png". A relativeTo without a
// slash names no folder, so only the normal lookup is left.
std::string FileUtils::fullPathFromRelativeFile(const std::string& name,
                                                const std::string& relativeTo) const {
  if (!isUsableName(name)) return {};
  if (!isAbsolute(name)) {
    std::string::size_type slash = relativeTo.rfind('/');
    if (slash != std::string::npos) {
      std::string beside = relativeTo.substr(0, slash + 1) + name;
      if (isRegularFile(beside)) return beside;
    }
  }
  return fullPathForFilename(name);
}

bool FileUtils::isFileExist(const std::string& name) const {
  return !fullPathForFilename(name).empty();
}

std::optional<std::vector<uint8_t>> FileUtils::getFileData(const std::string& name) const {
  std::optional<std::string> text = getStringFromFile(name);
  if (!text) return std::nullopt;
  return std::vector<uint8_t>(text->begin(), text->end());
}

// An empty file gives an empty string, while a missing or unreadable one gives nullopt, so callers
// can tell them apart.
std::optional<std::string> FileUtils::getStringFromFile(const std::string& name) const {
  std::string path = fullPathForFilename(name);
  if (path.empty()) return std::nullopt;
  return readFile(path);
}

std::optional<std::string> FileUtils::readFile(const std::string& path) {
  // Plain POSIX reads: a stream on a folder throws from inside the library.
  if (!isUsableName(path) || !isRegularFile(path)) return std::nullopt;
  // The close-on-exec flag keeps the descriptor from leaking into programs this process starts.
  int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) return std::nullopt;
  std::string bytes;
  char buffer[65536];
  for (;;) {
    ssize_t count = ::read(descriptor, buffer, sizeof buffer);
    if (count < 0 && errno == EINTR) continue;
    // A failure halfway drops what was read so far, so a caller does not take part of a file for
    // the whole.
    if (count < 0) {
      ::close(descriptor);
      return std::nullopt;
    }
    if (count == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(count));
  }
  ::close(descriptor);
  return bytes;
}

void FileUtils::setWritablePath(const std::string& path) {
  if (!isUsableName(path)) {
    log("FileUtils: ignored an empty writable path");
    return;
  }
  std::error_code error;
  fs::create_directories(path, error);
  if (error)
    log("FileUtils: cannot create the writable folder %s: %s", path.c_str(),
        error.message().c_str());
  writablePath_ = withTrailingSlash(path);
}

// Writes a temporary file beside the target and renames it over the old one, so a reader sees
// either the old content or the new, not a mixture.
bool FileUtils::writeFileAtomically(const std::string& path, const std::string& bytes) {
  if (!isUsableName(path)) return false;
  std::string::size_type slash = path.rfind('/');
  std::string folder = slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
  // The temporary file shares the target's folder because rename() cannot cross file systems.
  // mkstemp fills in the X's in place, so pattern then holds the real name for the rename and the
  // unlink.
  std::string pattern = path + ".tmp-XXXXXX";
  int descriptor = ::mkstemp(pattern.data());
  if (descriptor < 0) {
    log("FileUtils: cannot write %s: %s", path.c_str(), std::strerror(errno));
    return false;
  }
  // The data must reach the disk before the rename, or a power cut could leave the new name on
  // incomplete content.
  bool written = writeAll(descriptor, bytes) && ::fsync(descriptor) == 0;
  // close() stands first in the condition so that it runs even after a failed write; its own error
  // also counts as a failure.
  written = (::close(descriptor) == 0) && written;
  if (!written || ::rename(pattern.c_str(), path.c_str()) != 0) {
    log("FileUtils: cannot write %s: %s", path.c_str(), std::strerror(errno));
    ::unlink(pattern.c_str());
    return false;
  }
  // The rename itself lives in the folder: sync it so the new name survives a power cut.
  int folderDescriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (folderDescriptor >= 0) {
    ::fsync(folderDescriptor);
    ::close(folderDescriptor);
  }
  return true;
}

// False also when there was nothing to remove. An empty folder is removed like a file; one with
// content is not.
bool FileUtils::removeFile(const std::string& path) {
  if (!isUsableName(path)) return false;
  std::error_code error;
  return fs::remove(path, error);
}

}  // namespace engine
