// GameFiles: the game's files without starting the game. A fresh writable folder and the search
// paths the launch sets, over the checkout's Resources/ (texts, tables, maps and the pictures,
// fonts and sounds generated at build time) or over a fresh content folder the test fills. No
// director, scene, scheduler or platform is started: for tests of records, tables and readers.
//   testing_support::GameFiles files;                      // the checkout's content
//   LogicTableMgr::getInstance()->load();
//
//   testing_support::GameFiles files(testing_support::GameFiles::Content::Fresh);
//   files.writeContent("Config/mission_star.xml", "<plist ...>");
// The destructor puts back the writable path, resource root and search paths it found.
// Screens need the headless engine too: EngineHarness (its boot sets the same kind of paths).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/TempDir.h"

namespace testing_support {

class GameFiles {
 public:
  enum class Content { Checkout, Fresh };
  explicit GameFiles(Content content = Content::Checkout, const std::string& language = "Simple");
  ~GameFiles();
  GameFiles(const GameFiles&) = delete;
  GameFiles& operator=(const GameFiles&) = delete;

  // Ends with '/'.
  const std::string& writablePath() const { return writable_.path(); }
  std::string writableFile(const std::string& name) const { return writable_.file(name); }
  // The resource root the search paths start from; ends with '/'.
  const std::string& contentRoot() const { return root_; }
  // Writes `bytes` to `relative` under the content root (folders made as needed) and returns
  // the full path. Only for fresh content: the checkout's files are never written.
  std::string writeContent(const std::string& relative, std::string_view bytes) const;

 private:
  TempDir writable_;
  std::optional<TempDir> content_;
  std::string root_;
  std::string savedWritable_;
  std::string savedRoot_;
  std::vector<std::string> savedSearchPaths_;
};

}  // namespace testing_support
