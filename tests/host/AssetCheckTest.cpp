// The asset check: every picture, sheet, frame, bitmap font and sound name that the code spells
// out as a string literal must exist under Resources/ (as a file, or as a frame of one of the
// generated sheets). Names with printf patterns ("flower_%d.png") must match at least one.
// What it covers: literals ending in .png, .jpg, .plist, .fnt or .mp3 in the code of src/, engine/
// and host/ (comments are not code). Names built at run time from pieces without such a literal
// are not seen. Every name without an asset is listed, and fails the check.
#include <gtest/gtest.h>

#include <algorithm>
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

bool isContentName(const std::string& text) {
  if (text.empty() || !std::all_of(text.begin(), text.end(), isNameCharacter)) return false;
  for (const char* suffix : {".png", ".jpg", ".plist", ".fnt", ".mp3"}) {
    if (endsWith(text, suffix)) return true;
  }
  return false;
}

// The string literals of the C++ source `content` that look like content names. Comments are
// skipped, and so are character literals and raw strings.
std::vector<std::string> contentLiterals(const std::string& content) {
  std::vector<std::string> found;
  const std::size_t size = content.size();
  std::size_t at = 0;
  while (at < size) {
    const char c = content[at];
    if (c == '/' && at + 1 < size && content[at + 1] == '/') {
      at = content.find('\n', at);
      if (at == std::string::npos) break;
    } else if (c == '/' && at + 1 < size && content[at + 1] == '*') {
      at = content.find("*/", at + 2);
      if (at == std::string::npos) break;
      at += 2;
    } else if (c == 'R' && at + 1 < size && content[at + 1] == '"') {
      std::size_t open = content.find('(', at + 2);
      if (open == std::string::npos) break;
      std::string close = ")" + content.substr(at + 2, open - at - 2) + "\"";
      at = content.find(close, open);
      if (at == std::string::npos) break;
      at += close.size();
    } else if (c == '"' || c == '\'') {
      std::string text;
      std::size_t end = at + 1;
      for (; end < size && content[end] != c && content[end] != '\n'; ++end) {
        if (content[end] == '\\' && end + 1 < size) text += content[end++];
        text += content[end];
      }
      if (c == '"' && isContentName(text)) found.push_back(text);
      at = end + 1;
    } else if (std::isalnum(static_cast<unsigned char>(c)) || c == '_') {
      // A whole identifier or number, so that the R of a name such as `PR"` is not a raw string
      // and the ' of a digit separator (1'000) is not a character literal.
      while (at < size && (std::isalnum(static_cast<unsigned char>(content[at])) ||
                           content[at] == '_' || content[at] == '\'')) {
        ++at;
      }
    } else {
      ++at;
    }
  }
  return found;
}

// Referenced name -> the first source file that names it.
std::map<std::string, std::string> referencedNames(const fs::path& root) {
  std::map<std::string, std::string> names;
  for (const char* folder : {"src", "engine", "host"}) {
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
    if (entry.path().extension() == ".plist") {
      if (auto sheet = engine::SpriteSheet::load(entry.path().string())) {
        names.insert(sheet->frameNames.begin(), sheet->frameNames.end());
      }
    }
  }
  engine::AutoreleasePool::getInstance().drain();  // the sheets' dictionaries
  return names;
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

// Each name that the code of the checkout at `root` references and its Resources/ lack, with
// the source file that names it.
std::vector<std::string> missingNames(const fs::path& root, std::size_t& referencedCount) {
  const std::set<std::string> available = availableNames(root / "Resources");
  const auto referenced = referencedNames(root);
  referencedCount = referenced.size();
  std::vector<std::string> missing;
  for (const auto& [name, source] : referenced) {
    bool found = available.count(name) != 0;
    if (!found && name.find('%') != std::string::npos) {
      found = std::any_of(available.begin(), available.end(), [&](const std::string& candidate) {
        return matchesPattern(candidate, name);
      });
    }
    if (!found) missing.push_back(name + "  (" + source + ")");
  }
  return missing;
}

TEST(AssetCheckTest, EveryNameTheCodeUsesHasAnAsset) {
  const fs::path root = testing_support::sourceDir();
  ASSERT_TRUE(fs::exists(root / "Resources" / "Pictures" / "style01.plist"))
      << "the generated art is missing: build the game_assets target";
  std::size_t referenced = 0;
  const std::vector<std::string> missing = missingNames(root, referenced);
  ASSERT_GT(referenced, 50u) << "the sources were not found under " << root;
  std::string list;
  for (const std::string& line : missing) list += "  " + line + "\n";
  std::cout << referenced << " names referenced, " << missing.size() << " without an asset\n"
            << list;
  EXPECT_TRUE(missing.empty()) << "names without an asset:\n" << list;
}

// A small checkout: names in code are found in src/, engine/ and host/ alike, names in comments
// are not code, and a frame of a sheet or a file anywhere under Resources/ is an asset.
TEST(AssetCheckTest, ListsEachNameOfTheCodeThatHasNoAsset) {
  testing_support::TempDir checkout;
  const fs::path root = checkout.path();
  auto write = [&](const fs::path& file, const std::string& text) {
    fs::create_directories((root / file).parent_path());
    std::ofstream(root / file) << text;
  };
  write("src/ui/Screen.cpp",
        "// \"commented.png\" is only talked about\n"
        "show(\"here.png\"); show(\"gone.png\"); url(\"https://x/y\"); frame(\"cell_%02d.png\");\n"
        "/* \"old.png\" */ play(\"tune.mp3\"); char q = '\"'; show(\"after_quote.png\");\n");
  write("engine/ui/Placeholder.cpp", "load(\"engine_pic.png\");\n");
  write("host/Main.cpp", "sheet(\"cells.plist\"); frame(\"row_%d.png\");\n");
  write("Resources/Pictures/here.png", "");
  write("Resources/music/tune.mp3", "");
  write("Resources/PicturesLang/Simple/cells.plist",
        "<plist version=\"1.0\"><dict><key>frames</key><dict>"
        "<key>cell_07.png</key><dict><key>frame</key><string>{{0,0},{9,9}}</string></dict>"
        "</dict></dict></plist>");
  std::size_t referenced = 0;
  std::vector<std::string> missing = missingNames(root, referenced);
  EXPECT_EQ(referenced, 8u);
  EXPECT_EQ(missing, (std::vector<std::string>{"after_quote.png  (src/ui/Screen.cpp)",
                                               "engine_pic.png  (engine/ui/Placeholder.cpp)",
                                               "gone.png  (src/ui/Screen.cpp)",
                                               "row_%d.png  (host/Main.cpp)"}));
}

TEST(AssetCheckTest, PatternsMatchOnlyTheirShape) {
  EXPECT_TRUE(matchesPattern("style01_digit_03.png", "style01_digit_%02d.png"));
  EXPECT_TRUE(matchesPattern("flower_29.png", "flower_%d.png"));
  EXPECT_FALSE(matchesPattern("flower_x.png", "flower_%d.png"));
  EXPECT_FALSE(matchesPattern("flower_.png", "flower_%d.png"));
  EXPECT_TRUE(matchesPattern("help_a_b.png", "help_%s.png"));
  EXPECT_EQ(contentLiterals("f(\"a.png\", \"x y.png\", \"b.txt\", \"c.plist\", R\"(d.png)\")"),
            (std::vector<std::string>{"a.png", "c.plist"}));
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
