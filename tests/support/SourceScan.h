// SourceScan: reading the checkout's own C++ sources for the content checks of the tests: the
// string literals of the code (comments, character literals and raw strings left out) and
// printf patterns matched against names. The asset check and the string-key check use it.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace testing_support {

struct SourceLiteral {
  std::string text;    // the literal's characters, escapes kept as written
  std::size_t offset;  // where its opening quote stands in the source
};

// The string literals of the C++ source `content` that are code: not in a comment, not a
// character literal, not a raw string.
std::vector<SourceLiteral> codeLiterals(const std::string& content);

// Whether `text` is what the printf pattern `pattern` can print: %d and %0Nd stand for one or
// more digits, %s for any non-empty text; everything else stands for itself.
bool matchesPattern(const std::string& text, const std::string& pattern);

// Calls `visit` with the path relative to `root` and the text of every .cpp and .h file under
// the `folders` of `root` (missing folders are skipped), in a stable order.
void forEachSource(
    const std::filesystem::path& root, const std::vector<std::string>& folders,
    const std::function<void(const std::string& path, const std::string& text)>& visit);

std::string readWholeFile(const std::filesystem::path& path);
// Writes `text` as the file `path`, making its folders (the small checkouts of the checks).
void writeWholeFile(const std::filesystem::path& path, const std::string& text);

}  // namespace testing_support
