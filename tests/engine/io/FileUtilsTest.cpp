// Tests of FileUtils: search-path order, whole-file reads, the writable folder and atomic writes.
#include "engine/io/FileUtils.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/support/TempDir.h"

using engine::FileUtils;
using testing_support::TempDir;
namespace fs = std::filesystem;

namespace {

// Creates the parent folders first, since ofstream would fail without them, and writes in binary
// so that the bytes arrive unchanged.
void writeFile(const std::string& path, const std::string& bytes) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// Sorted because directory_iterator promises no order. It lists each entry of the folder, so a
// temporary file left behind would show up in the comparison.
std::vector<std::string> filesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

TEST(FileUtils, SearchPathsAreTriedInOrderUnderTheResourceRoot) {
  TempDir root;
  TempDir elsewhere;
  writeFile(root.file("Config/both.txt"), "config");
  writeFile(root.file("Pictures/both.txt"), "pictures");
  writeFile(root.file("Pictures/only.txt"), "only");
  writeFile(root.file("top.txt"), "top");
  writeFile(elsewhere.file("absolute.txt"), "absolute");

  // One shared object serves all the tests and keeps its settings between them, so each test sets
  // the paths it depends on before using them.
  FileUtils& files = FileUtils::getInstance();
  files.setResourceRoot(root.path());
  files.setSearchPaths({"Config", "Pictures/", elsewhere.path()});
  // A missing slash is added on the way in, so a name can simply be appended.
  EXPECT_EQ(files.getSearchPaths()[0], "Config/");
  // Both folders hold this name; Config is listed first and wins.
  EXPECT_EQ(files.fullPathForFilename("both.txt"), root.file("Config/both.txt"));
  EXPECT_EQ(files.fullPathForFilename("only.txt"), root.file("Pictures/only.txt"));
  // An absolute search path is used as it stands and is not placed under the resource root.
  EXPECT_EQ(files.fullPathForFilename("absolute.txt"), elsewhere.file("absolute.txt"));
  // The resource root comes after every search path.
  EXPECT_EQ(files.fullPathForFilename("top.txt"), root.file("top.txt"));
  EXPECT_EQ(files.fullPathForFilename("missing.txt"), "");
  EXPECT_FALSE(files.isFileExist("missing.txt"));

  files.setSearchPaths({"Pictures", "Config"});
  // both.txt was found in Config a moment ago. The new order has to count at once, so no earlier
  // result may be reused.
  EXPECT_EQ(*files.getStringFromFile("both.txt"), "pictures");
  // Config is already in the list, in second place. Asking for the front has to have an effect all
  // the same; ignoring the repeat would leave "pictures" as the answer.
  files.addSearchPath("Config", /*front=*/true);
  EXPECT_EQ(*files.getStringFromFile("both.txt"), "config");

  // Moving the root moves every relative search path with it.
  TempDir otherRoot;
  writeFile(otherRoot.file("Pictures/both.txt"), "other");
  files.setResourceRoot(otherRoot.path());
  // The new root has no Config folder, so the search moves on to Pictures.
  EXPECT_EQ(*files.getStringFromFile("both.txt"), "other");
}

TEST(FileUtils, OddNamesFindNothingAndNeverCrash) {
  TempDir root;
  writeFile(root.file("Config/a.txt"), "a");
  writeFile(root.file("outside.txt"), "outside");
  FileUtils& files = FileUtils::getInstance();
  files.setResourceRoot(root.path());
  files.setSearchPaths({"Config"});

  // Config exists but is a folder, and a.txt exists but not with a slash after it, so neither may
  // count as a file. The explicit length of 6 keeps the NUL inside its name, and 5000 characters
  // is longer than common file systems allow for one name.
  const std::string notFound[] = {"",
                                  "/",
                                  ".",
                                  "..",
                                  "Config",
                                  "Config/",
                                  "a.txt/",
                                  std::string("a\0.txt", 6),
                                  std::string(5000, 'x'),
                                  "/no/such/absolute/file"};
  for (const std::string& name : notFound) {
    // Cut to 40 characters so that the very long name does not flood a failure message.
    SCOPED_TRACE(name.substr(0, 40));
    EXPECT_EQ(files.fullPathForFilename(name), "");
    EXPECT_FALSE(files.isFileExist(name));
    EXPECT_FALSE(files.getFileData(name).has_value());
  }
  // ".." is an ordinary part of a name.
  EXPECT_EQ(*files.getStringFromFile("../outside.txt"), "outside");
  // An absolute existing path is taken as it is.
  EXPECT_EQ(files.fullPathForFilename(root.file("outside.txt")), root.file("outside.txt"));
}

TEST(FileUtils, ReadsWholeFilesByteForByte) {
  TempDir root;
  // The ten bytes include a NUL, which would end a C string early, and CR LF, which a text-mode
  // read may alter. The long tail checks that a big file is read to its end.
  std::string bytes("\x89PNG\0\xff\r\n\x1a\n", 10);
  bytes += std::string(100000, 'z');
  writeFile(root.file("Pictures/blob.bin"), bytes);
  writeFile(root.file("Pictures/empty.txt"), "");
  FileUtils& files = FileUtils::getInstance();
  files.setResourceRoot(root.path());
  files.setSearchPaths({"Pictures"});

  std::optional<std::vector<uint8_t>> data = files.getFileData("blob.bin");
  ASSERT_TRUE(data.has_value());
  EXPECT_EQ(std::string(data->begin(), data->end()), bytes);
  EXPECT_EQ(files.getStringFromFile("blob.bin"), bytes);
  // An empty file gives an empty value, which differs from the missing value a failed read gives.
  EXPECT_EQ(files.getStringFromFile("empty.txt"), std::string());
  EXPECT_EQ(FileUtils::readFile(root.file("Pictures/blob.bin")), bytes);
  // A folder is not readable as a file and gives no value, rather than an empty one.
  EXPECT_FALSE(FileUtils::readFile(root.file("Pictures")).has_value());
}

TEST(FileUtils, WritablePathIsCreatedAndEndsWithASlash) {
  TempDir dir;
  FileUtils& files = FileUtils::getInstance();
  // Neither nested nor deeper exists yet, so the whole chain of folders has to be created.
  files.setWritablePath(dir.path() + "nested/deeper");
  EXPECT_EQ(files.getWritablePath(), dir.path() + "nested/deeper/");
  EXPECT_TRUE(fs::is_directory(dir.path() + "nested/deeper"));
  files.setWritablePath(dir.path());
  // This path already ends with a slash, and no second one is added.
  EXPECT_EQ(files.getWritablePath(), dir.path());
}

TEST(FileUtils, AtomicWriteReplacesTheFileAndLeavesNoTemporary) {
  TempDir dir;
  std::string path = dir.file("save.bin");
  ASSERT_TRUE(FileUtils::writeFileAtomically(path, "first"));
  // Opened before the second write: a file replaced whole (not rewritten in place) still reads
  // as it was through this handle.
  std::ifstream before(path, std::ios::binary);
  // The length of 8 carries the NUL and the character after it into the file, so a write that
  // stopped at the NUL would be noticed.
  ASSERT_TRUE(FileUtils::writeFileAtomically(path, std::string("second\0!", 8)));
  EXPECT_EQ(FileUtils::readFile(path), std::string("second\0!", 8));
  // The extra parentheses keep this from being parsed as a function declaration.
  std::string old((std::istreambuf_iterator<char>(before)), std::istreambuf_iterator<char>());
  EXPECT_EQ(old, "first");
  // The target is the only entry left in the folder, so the temporary file is gone after a
  // successful write.
  EXPECT_EQ(filesIn(dir.path()), std::vector<std::string>{"save.bin"});
}

TEST(FileUtils, FailedAtomicWriteKeepsThePreviousFileAndCleansUp) {
  TempDir dir;
  // The target is a folder with something in it: the final rename fails.
  writeFile(dir.file("target/keep.txt"), "kept");
  // By the time the rename fails the temporary file has been written, so it has to be removed
  // again; the listing below would show it beside target.
  EXPECT_FALSE(FileUtils::writeFileAtomically(dir.file("target"), "new"));
  EXPECT_EQ(FileUtils::readFile(dir.file("target/keep.txt")), "kept");
  EXPECT_EQ(filesIn(dir.path()), std::vector<std::string>{"target"});
  // A folder that does not exist cannot take the temporary file.
  EXPECT_FALSE(FileUtils::writeFileAtomically(dir.file("none/file.txt"), "x"));
  // An empty path is refused with false like the other failures, without throwing.
  EXPECT_FALSE(FileUtils::writeFileAtomically("", "x"));
}
