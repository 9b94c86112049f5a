// The asset check: every picture, sheet, frame, bitmap font and sound name that the game's code
// spells out as a string literal must exist under Resources/ (as a file, or as a frame of one of
// the generated sheets). Names with printf patterns ("flower_%d.png") must match at least one.
// What it covers: literals ending in .png, .jpg, .plist, .fnt or .mp3 in src/ and host/. Names
// built at run time from pieces without such a literal are not seen.
//
// Missing names of the families the generators make (the board's cell faces and effects, the
// logo scene, the digit atlases, fonts, sounds) fail the test; every other missing name is listed
// in the test's output as art still to draw.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>

#include "engine/core/Ref.h"
#include "engine/io/SpriteSheet.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

bool isNameCharacter(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '%' || c == '.' ||
         c == '/' || c == '-';
}

bool endsWith(const std::string& text, const std::string& suffix) {
  return text.size() > suffix.size() &&
         text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The string literals of `content` that look like content names.
std::vector<std::string> contentLiterals(const std::string& content) {
  std::vector<std::string> found;
  std::size_t at = 0;
  while ((at = content.find('"', at)) != std::string::npos) {
    std::size_t end = at + 1;
    while (end < content.size() && isNameCharacter(content[end])) ++end;
    if (end < content.size() && content[end] == '"' && end > at + 1) {
      std::string name = content.substr(at + 1, end - at - 1);
      for (const char* suffix : {".png", ".jpg", ".plist", ".fnt", ".mp3"}) {
        if (endsWith(name, suffix)) {
          found.push_back(name);
          break;
        }
      }
      at = end + 1;
    } else {
      at = end;
    }
  }
  return found;
}

// Referenced name -> the first source file that names it.
std::map<std::string, std::string> referencedNames(const fs::path& root) {
  std::map<std::string, std::string> names;
  for (const char* folder : {"src", "host"}) {
    if (!fs::is_directory(root / folder)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
      const std::string extension = entry.path().extension().string();
      if (extension != ".cpp" && extension != ".h") continue;
      std::ifstream in(entry.path());
      std::stringstream text;
      text << in.rdbuf();
      for (const std::string& name : contentLiterals(text.str())) {
        // The host's own output (screenshots) is written, not read.
        if (name.rfind("screen_", 0) == 0) continue;
        names.emplace(name, fs::relative(entry.path(), root).string());
      }
    }
  }
  return names;
}

// Every file name under Resources/ and every frame name of its sheets.
std::set<std::string> availableNames(const fs::path& resources) {
  std::set<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(resources)) {
    if (!entry.is_regular_file()) continue;
    names.insert(entry.path().filename().string());
    names.insert(fs::relative(entry.path(), resources).string());
    if (entry.path().extension() == ".plist" &&
        entry.path().parent_path().filename() == "Pictures") {
      if (auto sheet = engine::SpriteSheet::load(entry.path().string())) {
        names.insert(sheet->frameNames.begin(), sheet->frameNames.end());
      }
    }
  }
  engine::AutoreleasePool::current().drain();  // the sheets' dictionaries
  return names;
}

bool isGeneratedFamily(const std::string& name) {
  for (const char* prefix : {"style01_", "explode_", "flower", "logo", "digit_0", "ui02_09_btn_",
                             "headImg", "effect_01"}) {
    if (name.rfind(prefix, 0) == 0) return true;
  }
  return name == "%d.png" || endsWith(name, ".mp3") || endsWith(name, ".fnt");
}

// Whether `text` is what the printf pattern `pattern` can print: %d and %0Nd stand for one or
// more digits, %s for any non-empty text; everything else stands for itself.
bool matchesPattern(const std::string& text, std::size_t t, const std::string& pattern,
                    std::size_t p) {
  if (p == pattern.size()) return t == text.size();
  if (pattern[p] == '%') {
    std::size_t q = p + 1;
    while (q < pattern.size() && std::isdigit(static_cast<unsigned char>(pattern[q]))) ++q;
    if (q < pattern.size() && (pattern[q] == 'd' || pattern[q] == 's')) {
      bool digits = pattern[q] == 'd';
      for (std::size_t end = t + 1; end <= text.size(); ++end) {
        if (digits && !std::isdigit(static_cast<unsigned char>(text[end - 1]))) break;
        if (matchesPattern(text, end, pattern, q + 1)) return true;
      }
      return false;
    }
  }
  return t < text.size() && text[t] == pattern[p] && matchesPattern(text, t + 1, pattern, p + 1);
}

bool matchesPattern(const std::string& text, const std::string& pattern) {
  return matchesPattern(text, 0, pattern, 0);
}

TEST(AssetCheckTest, EveryNameTheCodeUsesHasAnAsset) {
  const fs::path root = testing_support::sourceDir();
  const fs::path resources = root / "Resources";
  ASSERT_TRUE(fs::exists(resources / "Pictures" / "style01.plist"))
      << "the generated art is missing: build the game_assets target";
  const std::set<std::string> available = availableNames(resources);
  const auto referenced = referencedNames(root);
  ASSERT_FALSE(referenced.empty());

  std::vector<std::string> missingGenerated;
  std::vector<std::string> missingOther;
  for (const auto& [name, source] : referenced) {
    bool found = available.count(name) != 0;
    if (!found && name.find('%') != std::string::npos) {
      for (const std::string& candidate : available) {
        if (matchesPattern(candidate, name)) {
          found = true;
          break;
        }
      }
    }
    if (found) continue;
    (isGeneratedFamily(name) ? missingGenerated : missingOther)
        .push_back(name + "  (" + source + ")");
  }
  std::cout << referenced.size() << " names referenced, "
            << missingOther.size() + missingGenerated.size() << " without an asset\n";
  for (const std::string& line : missingOther) std::cout << "  art still to draw: " << line << "\n";
  std::string failures;
  for (const std::string& line : missingGenerated) failures += "  " + line + "\n";
  EXPECT_TRUE(missingGenerated.empty()) << "names the generators should make:\n" << failures;
}

TEST(AssetCheckTest, PatternsMatchOnlyTheirShape) {
  EXPECT_TRUE(matchesPattern("style01_digit_03.png", "style01_digit_%02d.png"));
  EXPECT_TRUE(matchesPattern("flower_29.png", "flower_%d.png"));
  EXPECT_FALSE(matchesPattern("flower_x.png", "flower_%d.png"));
  EXPECT_FALSE(matchesPattern("flower_.png", "flower_%d.png"));
  EXPECT_TRUE(matchesPattern("help_a_b.png", "help_%s.png"));
  EXPECT_EQ(contentLiterals("f(\"a.png\", \"x y.png\", \"b.txt\", \"c.plist\")"),
            (std::vector<std::string>{"a.png", "c.plist"}));
  EXPECT_TRUE(isGeneratedFamily("style01_flag.png"));
  EXPECT_TRUE(isGeneratedFamily("win.mp3"));
  EXPECT_FALSE(isGeneratedFamily("qh_bg.png"));
}

TEST(AssetCheckTest, GeneratedSoundsAreReadableOggUnderTheirNames) {
  const fs::path music = fs::path(testing_support::sourceDir()) / "Resources" / "music";
  int sounds = 0;
  for (const auto& entry : fs::directory_iterator(music)) {
    if (entry.path().extension() != ".mp3") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    char magic[4] = {};
    in.read(magic, 4);
    EXPECT_EQ(std::string(magic, 4), "OggS") << entry.path();
    EXPECT_GT(fs::file_size(entry.path()), 500u) << entry.path();
    ++sounds;
  }
  EXPECT_EQ(sounds, 28) << "3 tunes and 25 effects";
}

}  // namespace
