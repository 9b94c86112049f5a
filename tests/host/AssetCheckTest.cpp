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
#include <regex>
#include <set>
#include <sstream>

#include "engine/core/Ref.h"
#include "engine/io/SpriteSheet.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// Referenced name -> the first source file that names it.
std::map<std::string, std::string> referencedNames(const fs::path& root) {
  static const std::regex literal(R"re("([A-Za-z0-9_%./-]+\.(png|jpg|plist|fnt|mp3))")re");
  std::map<std::string, std::string> names;
  for (const char* folder : {"src", "host"}) {
    if (!fs::is_directory(root / folder)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
      const std::string extension = entry.path().extension().string();
      if (extension != ".cpp" && extension != ".h") continue;
      std::ifstream in(entry.path());
      std::stringstream text;
      text << in.rdbuf();
      const std::string content = text.str();
      for (std::sregex_iterator it(content.begin(), content.end(), literal), end; it != end; ++it) {
        // The host's own output (screenshots) is written, not read.
        if ((*it)[1].str().rfind("screen_", 0) == 0) continue;
        names.emplace((*it)[1].str(), fs::relative(entry.path(), root).string());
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
  static const std::regex families(
      R"(^(style01_|explode_|flower|logo|digit_0|ui02_09_btn_|headImg|effect_01|%d\.png$).*|.*\.(mp3|fnt)$)");
  return std::regex_match(name, families);
}

// A printf pattern as a regular expression: %d and %02d become digits, the rest is literal.
std::regex patternOf(const std::string& name) {
  std::string expression;
  for (std::size_t i = 0; i < name.size(); ++i) {
    char c = name[i];
    if (c == '%') {
      std::size_t j = i + 1;
      while (j < name.size() && std::isdigit(static_cast<unsigned char>(name[j]))) ++j;
      if (j < name.size() && (name[j] == 'd' || name[j] == 's')) {
        expression += name[j] == 'd' ? "[0-9]+" : ".+";
        i = j;
        continue;
      }
    }
    if (std::string(".^$|()[]{}*+?\\").find(c) != std::string::npos) expression += '\\';
    expression += c;
  }
  return std::regex(expression);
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
      std::regex pattern = patternOf(name);
      for (const std::string& candidate : available) {
        if (std::regex_match(candidate, pattern)) {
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
  EXPECT_TRUE(std::regex_match("style01_digit_03.png", patternOf("style01_digit_%02d.png")));
  EXPECT_TRUE(std::regex_match("flower_29.png", patternOf("flower_%d.png")));
  EXPECT_FALSE(std::regex_match("flower_x.png", patternOf("flower_%d.png")));
  EXPECT_FALSE(std::regex_match("flowerA1.png", patternOf("flower.%d.png")));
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
