// GameFiles: the launch's search paths and a fresh writable folder, set and put back.
#include "tests/support/GameFiles.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "app/AppDelegate.h"
#include "engine/io/FileUtils.h"

namespace testing_support {

// The old paths are read before any is changed, since the destructor has nothing else to restore
// them from.
GameFiles::GameFiles(Content content, const std::string& language) {
  engine::FileUtils& files = engine::FileUtils::getInstance();
  savedWritable_ = files.getWritablePath();
  savedRoot_ = files.getResourceRoot();
  savedSearchPaths_ = files.getSearchPaths();
  // content_ is filled only for fresh content, and writeContent() tests exactly that to tell the
  // two modes apart.
  if (content == Content::Fresh) {
    content_.emplace();
    root_ = content_->path();
  } else {
    root_ = sourceDir() + "Resources/";
  }
  files.setWritablePath(writable_.path());
  files.setResourceRoot(root_);
  files.setSearchPaths(AppDelegate::searchPaths(language));
}

// Runs before the members are destroyed, so the search paths and root are already back when
// writable_ and content_ delete their folders.
GameFiles::~GameFiles() {
  engine::FileUtils& files = engine::FileUtils::getInstance();
  files.setSearchPaths(savedSearchPaths_);
  files.setResourceRoot(savedRoot_);
  if (!savedWritable_.empty()) files.setWritablePath(savedWritable_);
}

std::string GameFiles::writeContent(const std::string& relative, std::string_view bytes) const {
  if (!content_) throw std::logic_error("GameFiles: the checkout's content is not written");
  const std::filesystem::path path = std::filesystem::path(root_) / relative;
  std::filesystem::create_directories(path.parent_path());
  // Binary mode keeps the bytes unchanged. The unnamed stream closes at the end of the statement,
  // so the file can be read once the path is returned.
  std::ofstream(path, std::ios::binary)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return path.string();
}

}  // namespace testing_support
