// The asset check: every picture, sheet, frame, bitmap font and sound name that the code spells
// out as a string literal must exist under Resources/ (as a file, or as a frame of one of the
// generated sheets). Names with printf patterns ("flower_%d.png") must match at least one.
// What it covers: literals ending in .png, .jpg, .plist, .fnt or .mp3 in the code of src/, engine/
// and host/ (comments are not code); a sheet counts only with its picture, a bitmap font only
// with its pages. Names built at run time from pieces without such a literal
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
#include "tests/support/SourceScan.h"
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

// The string literals of the C++ source `content` that look like content names.
std::vector<std::string> contentLiterals(const std::string& content) {
  std::vector<std::string> found;
  for (const testing_support::SourceLiteral& literal : testing_support::codeLiterals(content)) {
    if (isContentName(literal.text)) found.push_back(literal.text);
  }
  return found;
}

// Referenced name -> the first source file that names it.
std::map<std::string, std::string> referencedNames(const fs::path& root) {
  std::map<std::string, std::string> names;
  testing_support::forEachSource(root, {"src", "engine", "host"},
                                 [&](const std::string& path, const std::string& text) {
                                   for (const std::string& name : contentLiterals(text)) {
                                     // The host's own output (screenshots) is written, not read.
                                     if (name.rfind("screen_", 0) == 0) continue;
                                     names.emplace(name, path);
                                   }
                                 });
  return names;
}

// The page pictures a bitmap font names ('page id=0 file="x.png"').
std::vector<std::string> fontPages(const fs::path& font) {
  std::vector<std::string> pages;
  std::istringstream lines(testing_support::readWholeFile(font));
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("page ", 0) != 0) continue;
    const std::size_t open = line.find("file=\"");
    const std::size_t close = open == std::string::npos ? open : line.find('"', open + 6);
    if (close != std::string::npos) pages.push_back(line.substr(open + 6, close - open - 6));
  }
  return pages;
}

// Every file name under Resources/ and every frame name of its sheets. A sheet whose picture is
// missing, or a bitmap font with a missing page, is no asset: the game would show placeholders.
std::set<std::string> availableNames(const fs::path& resources) {
  std::set<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(resources)) {
    if (!entry.is_regular_file()) continue;
    const fs::path& path = entry.path();
    if (path.extension() == ".plist") {
      if (auto sheet = engine::SpriteSheet::load(path.string())) {
        if (sheet->texturePath().empty()) continue;
        names.insert(sheet->frameNames.begin(), sheet->frameNames.end());
      }
    } else if (path.extension() == ".fnt") {
      const std::vector<std::string> pages = fontPages(path);
      if (pages.empty() || std::any_of(pages.begin(), pages.end(), [&](const std::string& page) {
            return !fs::exists(path.parent_path() / page);
          })) {
        continue;
      }
    }
    names.insert(path.filename().string());
    names.insert(fs::relative(path, resources).string());
  }
  engine::AutoreleasePool::getInstance().drain();  // the sheets' dictionaries
  return names;
}

using testing_support::matchesPattern;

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

// Head effect pictures are named by the effect's number at run time, so the scan above sees only
// the pattern: every effect of the effect table has its small and its large picture.
TEST(AssetCheckTest, EveryHeadEffectOfTheTableHasItsPictures) {
  const fs::path resources = fs::path(testing_support::sourceDir()) / "Resources";
  const std::set<std::string> available = availableNames(resources);
  const std::string table =
      testing_support::readWholeFile(resources / "Config" / "head_effect.xml");
  int effects = 0;
  for (std::size_t at = table.find("<id>"); at != std::string::npos;
       at = table.find("<id>", at + 1), ++effects) {
    const std::string number = std::to_string(std::atoi(table.c_str() + at + 4));
    for (const char* prefix : {"headeffect", "lheadeffect"}) {
      const std::string name = prefix + number + ".png";
      EXPECT_EQ(available.count(name), 1u) << name;
    }
  }
  EXPECT_GE(effects, 14);
}

// A small checkout: names in code are found in src/, engine/ and host/ alike, names in comments
// are not code, and a frame of a sheet or a file anywhere under Resources/ is an asset.
TEST(AssetCheckTest, ListsEachNameOfTheCodeThatHasNoAsset) {
  testing_support::TempDir checkout;
  const fs::path root = checkout.path();
  auto write = [&](const fs::path& file, const std::string& text) {
    testing_support::writeWholeFile(root / file, text);
  };
  write("src/ui/Screen.cpp",
        "// \"commented.png\" is only talked about\n"
        "show(\"here.png\"); show(\"gone.png\"); url(\"https://x/y\"); frame(\"cell_%02d.png\");\n"
        "/* \"old.png\" */ play(\"tune.mp3\"); char q = '\"'; show(\"after_quote.png\");\n");
  write("engine/ui/Placeholder.cpp", "load(\"engine_pic.png\");\n");
  write("host/Main.cpp",
        "sheet(\"cells.plist\"); frame(\"row_%d.png\");\n"
        "font(\"whole.fnt\"); font(\"pageless.fnt\"); frame(\"bare_01.png\");\n");
  write("Resources/Fonts/Simple/whole.fnt", "info face=\"whole\"\npage id=0 file=\"whole.png\"\n");
  write("Resources/Fonts/Simple/whole.png", "");
  write("Resources/Fonts/Simple/pageless.fnt",
        "info face=\"p\"\npage id=0 file=\"gone_page.png\"\n");
  // A sheet whose picture is missing gives no frames.
  write("Resources/Pictures/bare.plist",
        "<plist version=\"1.0\"><dict><key>frames</key><dict>"
        "<key>bare_01.png</key><dict><key>frame</key><string>{{0,0},{9,9}}</string></dict>"
        "</dict></dict></plist>");
  write("Resources/Pictures/here.png", "");
  write("Resources/music/tune.mp3", "");
  write("Resources/PicturesLang/Simple/cells.png", "");
  write("Resources/PicturesLang/Simple/cells.plist",
        "<plist version=\"1.0\"><dict><key>frames</key><dict>"
        "<key>cell_07.png</key><dict><key>frame</key><string>{{0,0},{9,9}}</string></dict>"
        "</dict></dict></plist>");
  std::size_t referenced = 0;
  std::vector<std::string> missing = missingNames(root, referenced);
  EXPECT_EQ(referenced, 11u);
  EXPECT_EQ(missing,
            (std::vector<std::string>{
                "after_quote.png  (src/ui/Screen.cpp)", "bare_01.png  (host/Main.cpp)",
                "engine_pic.png  (engine/ui/Placeholder.cpp)", "gone.png  (src/ui/Screen.cpp)",
                "pageless.fnt  (host/Main.cpp)", "row_%d.png  (host/Main.cpp)"}));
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
