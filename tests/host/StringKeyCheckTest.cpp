// The string-key check: every key of the localized string tables that the code looks up must be
// in both tables (Simple and Traditional). A key is a string literal given as the first argument
// of a lookup: getString or getInt called through a pointer, as CStringManager's are (a settings
// object's getString is called on a reference and is no lookup), or a helper that hands its one
// text parameter to one of them ("prompt", "text", ...). A helper counts in its own file, and in
// every file when its header (same stem) declares it. A literal inside strFormat or formatString
// at that place is a printf pattern ("HELP_JC_%d") that must match at least one key. Keys built
// at run time from pieces are not seen here (the gallery's run catches those it shows).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <set>

#include "engine/core/Objects.h"
#include "engine/core/Ref.h"
#include "engine/io/FileUtils.h"
#include "engine/io/PropertyList.h"
#include "tests/support/SourceScan.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

using testing_support::codeLiterals;
using testing_support::forEachSource;

const std::set<std::string> kLookups = {"getString", "getInt"};
const std::set<std::string> kFormatters = {"strFormat", "formatString"};

// The end of the block that opens at `open` (a '{'), or npos.
std::size_t closingBrace(const std::string& text, std::size_t open) {
  int depth = 0;
  for (std::size_t at = open; at < text.size(); ++at) {
    if (text[at] == '{') ++depth;
    if (text[at] == '}' && --depth == 0) return at;
  }
  return std::string::npos;
}

// The identifier that ends just before `at` (after skipping spaces), and where it starts.
std::string identifierBefore(const std::string& text, std::size_t& at) {
  while (at > 0 && std::isspace(static_cast<unsigned char>(text[at - 1]))) --at;
  const std::size_t end = at;
  while (at > 0 &&
         (std::isalnum(static_cast<unsigned char>(text[at - 1])) || text[at - 1] == '_')) {
    --at;
  }
  return text.substr(at, end - at);
}

bool isIdentifierCharacter(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// Reads `word` at `at` (after spaces); `at` moves past it when it is there.
bool readWord(const std::string& text, std::size_t& at, const std::string& word) {
  std::size_t from = at;
  while (from < text.size() && std::isspace(static_cast<unsigned char>(text[from]))) ++from;
  if (text.compare(from, word.size(), word) != 0) return false;
  at = from + word.size();
  return true;
}

// Reads an identifier at `at` (after spaces) into `name`.
bool readIdentifier(const std::string& text, std::size_t& at, std::string& name) {
  std::size_t from = at;
  while (from < text.size() && std::isspace(static_cast<unsigned char>(text[from]))) ++from;
  std::size_t end = from;
  while (end < text.size() && isIdentifierCharacter(text[end])) ++end;
  if (end == from) return false;
  name = text.substr(from, end - from);
  at = end;
  return true;
}

// True when the identifier starting at `at` is reached through a pointer ("->"), as the string
// manager is (CStringManager::getInst()->getString): a settings object's getString is no lookup.
bool throughPointer(const std::string& text, std::size_t at) {
  while (at > 0 && std::isspace(static_cast<unsigned char>(text[at - 1]))) --at;
  return at >= 2 && text[at - 1] == '>' && text[at - 2] == '-';
}

// True when the block text[from, to) calls a lookup with `parameter` as its first argument.
bool forwardsToLookup(const std::string& text, std::size_t from, std::size_t to,
                      const std::string& parameter) {
  for (const std::string& lookup : kLookups) {
    for (std::size_t at = text.find(lookup + "(", from); at != std::string::npos && at < to;
         at = text.find(lookup + "(", at + 1)) {
      std::size_t after = at + lookup.size() + 1;
      std::string argument;
      if (throughPointer(text, at) && readIdentifier(text, after, argument) &&
          argument == parameter) {
        return true;
      }
    }
  }
  return false;
}

// The helpers defined in `text` with one text parameter ("const char* key" or
// "const std::string& key") that they pass to a lookup.
std::set<std::string> lookupHelpers(const std::string& text) {
  std::set<std::string> helpers;
  for (std::size_t open = text.find('('); open != std::string::npos;
       open = text.find('(', open + 1)) {
    std::size_t at = open + 1;
    std::string parameter;
    const bool textParameter = readWord(text, at, "const") &&
                               ((readWord(text, at, "char") && readWord(text, at, "*")) ||
                                (readWord(text, at, "std::string") && readWord(text, at, "&")));
    if (!textParameter || !readIdentifier(text, at, parameter) || !readWord(text, at, ")"))
      continue;
    readWord(text, at, "const");
    if (!readWord(text, at, "{")) continue;
    const std::size_t close = closingBrace(text, at - 1);
    std::size_t nameEnd = open;
    const std::string name = identifierBefore(text, nameEnd);
    if (close == std::string::npos || name.empty() || kLookups.count(name) != 0) continue;
    if (forwardsToLookup(text, at, close, parameter)) helpers.insert(name);
  }
  return helpers;
}

// True when a '(' stands just before `at` (after skipping spaces); `at` then points at it.
bool openParenBefore(const std::string& text, std::size_t& at) {
  while (at > 0 && std::isspace(static_cast<unsigned char>(text[at - 1]))) --at;
  if (at == 0 || text[at - 1] != '(') return false;
  --at;
  return true;
}

struct Checkout {
  // Key (or key pattern) -> the first source file that looks it up.
  std::map<std::string, std::string> keys;
};

Checkout lookedUpKeys(const fs::path& root) {
  const std::vector<std::string> folders = {"src", "host"};
  // First the helpers: those declared in the header of their own stem serve every file.
  std::map<std::string, std::set<std::string>> localHelpers;
  std::set<std::string> sharedHelpers;
  std::map<std::string, std::string> headers;
  forEachSource(root, folders, [&](const std::string& path, const std::string& text) {
    if (fs::path(path).extension() == ".h") headers[path] = text;
  });
  forEachSource(root, folders, [&](const std::string& path, const std::string& text) {
    for (const std::string& helper : lookupHelpers(text)) {
      const std::string header = fs::path(path).replace_extension(".h").string();
      auto found = headers.find(header);
      if (found != headers.end() && found->second.find(helper + "(") != std::string::npos) {
        sharedHelpers.insert(helper);
      } else {
        localHelpers[path].insert(helper);
      }
    }
  });
  Checkout checkout;
  forEachSource(root, folders, [&](const std::string& path, const std::string& text) {
    const std::set<std::string>& local = localHelpers[path];
    for (const testing_support::SourceLiteral& literal : codeLiterals(text)) {
      std::size_t at = literal.offset;
      if (!openParenBefore(text, at)) continue;
      std::string callee = identifierBefore(text, at);
      if (kFormatters.count(callee) != 0) {
        if (!openParenBefore(text, at)) continue;
        callee = identifierBefore(text, at);
      }
      if ((kLookups.count(callee) != 0 && throughPointer(text, at)) ||
          sharedHelpers.count(callee) != 0 || local.count(callee) != 0) {
        checkout.keys.emplace(literal.text, path);
      }
    }
  });
  return checkout;
}

engine::RefPtr<engine::Dictionary> table(const fs::path& root, const char* language) {
  const fs::path file = root / "Resources" / "Config" / language / "strings_chinese.xml";
  return engine::RefPtr<engine::Dictionary>(
      engine::PropertyList::dictionaryFromFile(file.string()));
}

bool hasKey(const engine::Dictionary& strings, const std::string& key) {
  if (key.find('%') == std::string::npos) return strings.hasKey(key);
  for (const std::string& candidate : strings.keys()) {
    if (testing_support::matchesPattern(candidate, key)) return true;
  }
  return false;
}

// "KEY  (file: language, language)" for each key the code looks up that a table lacks.
std::vector<std::string> missingKeys(const fs::path& root, std::size_t& lookedUp) {
  const Checkout checkout = lookedUpKeys(root);
  lookedUp = checkout.keys.size();
  const char* languages[] = {"Simple", "Traditional"};
  engine::RefPtr<engine::Dictionary> tables[] = {table(root, languages[0]),
                                                 table(root, languages[1])};
  std::vector<std::string> missing;
  for (const auto& [key, source] : checkout.keys) {
    std::string lacking;
    for (int i = 0; i < 2; ++i) {
      if (!hasKey(*tables[i], key))
        lacking += std::string(lacking.empty() ? "" : ", ") + languages[i];
    }
    if (!lacking.empty()) missing.push_back(key + "  (" + source + ": " + lacking + ")");
  }
  engine::AutoreleasePool::getInstance().drain();
  return missing;
}

TEST(StringKeyCheckTest, EveryKeyTheCodeLooksUpIsInBothTables) {
  const fs::path root = testing_support::sourceDir();
  std::size_t lookedUp = 0;
  const std::vector<std::string> missing = missingKeys(root, lookedUp);
  ASSERT_GT(lookedUp, 30u) << "the sources were not found under " << root;
  std::string list;
  for (const std::string& line : missing) list += "  " + line + "\n";
  std::cout << lookedUp << " keys looked up, " << missing.size() << " missing\n" << list;
  EXPECT_TRUE(missing.empty()) << "keys missing from a string table:\n" << list;
}

// A key written twice in a table silently loses its first text to the second.
TEST(StringKeyCheckTest, EachTableNamesEveryKeyOnce) {
  const fs::path root = testing_support::sourceDir();
  for (const char* language : {"Simple", "Traditional"}) {
    const std::optional<std::string> text = engine::FileUtils::readFile(
        (root / "Resources" / "Config" / language / "strings_chinese.xml").string());
    ASSERT_TRUE(text.has_value()) << language;
    std::map<std::string, int> seen;
    for (std::size_t at = text->find("<key>"); at != std::string::npos;
         at = text->find("<key>", at + 1)) {
      const std::size_t end = text->find("</key>", at);
      if (end == std::string::npos) break;
      ++seen[text->substr(at + 5, end - at - 5)];
    }
    EXPECT_GT(seen.size(), 100u) << language;
    for (const auto& [key, count] : seen) EXPECT_EQ(count, 1) << language << " " << key;
  }
}

// A small checkout: each kind of lookup is seen, comments and other calls are not, and a key
// missing from one table is listed with that table's language.
TEST(StringKeyCheckTest, ListsEachLookedUpKeyThatATableLacks) {
  testing_support::TempDir checkout;
  const fs::path root = checkout.path();
  auto write = [&](const fs::path& file, const std::string& text) {
    testing_support::writeWholeFile(root / file, text);
  };
  write("src/ui/Screen.cpp",
        "// getString(\"IN_A_COMMENT\")\n"
        "void prompt(const char* key) { box(strings->getString(key), {1, 2}); }\n"
        "void f() { strings->getString(\"BOTH\"); prompt(\"ONLY_SIMPLE\"); label(\"NOT_A_KEY\");\n"
        "  strings->getInt( \"GONE\" ); strings->getString(strFormat(\"ROW_%d\", i).c_str());\n"
        "  shared(\"VIA_HEADER\"); settings.getString(\"A_SETTING\"); }\n");
  write("src/ui/Other.cpp",
        "void g() { prompt(\"OTHER_FILES_PROMPT\"); shared(\"SHARED_TOO\"); }\n");
  write("src/ui/Helpers.h", "std::string shared(const char* key);\n");
  write("src/ui/Helpers.cpp",
        "std::string shared(const char* key) { return Strings::getInst()->getString(key); }\n");
  auto tables = [&](const char* language, const std::string& keys) {
    write(std::string("Resources/Config/") + language + "/strings_chinese.xml",
          "<plist version=\"1.0\"><dict>" + keys + "</dict></plist>");
  };
  tables("Simple",
         "<key>BOTH</key><string>a</string><key>ONLY_SIMPLE</key><string>b</string>"
         "<key>ROW_1</key><string>c</string><key>VIA_HEADER</key><string>d</string>"
         "<key>SHARED_TOO</key><string>e</string>");
  tables("Traditional",
         "<key>BOTH</key><string>a</string><key>ROW_2</key><string>c</string>"
         "<key>VIA_HEADER</key><string>d</string><key>SHARED_TOO</key><string>e</string>");
  std::size_t lookedUp = 0;
  const std::vector<std::string> missing = missingKeys(root, lookedUp);
  EXPECT_EQ(lookedUp, 6u) << "BOTH ONLY_SIMPLE GONE ROW_%d VIA_HEADER SHARED_TOO";
  EXPECT_EQ(missing, (std::vector<std::string>{"GONE  (src/ui/Screen.cpp: Simple, Traditional)",
                                               "ONLY_SIMPLE  (src/ui/Screen.cpp: Traditional)"}));
}

}  // namespace
