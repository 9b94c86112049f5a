// Utf8: the few UTF-8 operations the engine needs (fonts and labels lay out code points, edit
// boxes count and delete whole characters). Malformed bytes decode as U+FFFD, one byte each, so a bad
// string still lays out and can be edited instead of being dropped.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace engine::utf8 {

// Decodes `text` into code points.
std::vector<char32_t> decode(const std::string& text);
// Appends the UTF-8 form of `codePoint` to `out` (U+FFFD for values that are not characters).
void append(std::string& out, char32_t codePoint);
// Number of code points in `text`.
std::size_t length(const std::string& text);
// `text` cut after its first `count` code points.
std::string truncate(const std::string& text, std::size_t count);
// Removes the last code point of `text`; false when it was empty.
bool popBack(std::string& text);

}  // namespace engine::utf8
