// BitmapFontData: the .fnt text reader and the UTF-8 decoder.
#include "engine/io/BitmapFontData.h"

#include <charconv>

#include "engine/core/Log.h"
#include "engine/io/FileUtils.h"

namespace engine {
namespace {

// Far above any real font; keeps a hostile "page id" from sizing a huge vector.
constexpr int maximumPages = 256;

// One "tag key=value key="quoted value"" line.
class Line {
 public:
  // Reading the tag moves at_ past it, so attributes() carries on from there. It is a single pass:
  // a second call would find nothing left.
  explicit Line(std::string_view text) : text_(text) { tag_ = word(); }

  std::string_view tag() const { return tag_; }

  // Calls visit(key, value) for every attribute.
  template <class Visit>
  void attributes(Visit visit) {
    for (;;) {
      skipSpaces();
      if (at_ >= text_.size()) return;
      std::size_t keyStart = at_;
      while (at_ < text_.size() && text_[at_] != '=' && !isSpace(text_[at_])) ++at_;
      std::string_view key = text_.substr(keyStart, at_ - keyStart);
      // The cursor now stands on a space or at the end, so the loop goes on with the next word.
      if (at_ >= text_.size() || text_[at_] != '=') continue;  // a bare word: ignored
      ++at_;
      std::string_view value;
      if (at_ < text_.size() && text_[at_] == '"') {
        std::size_t valueStart = ++at_;
        while (at_ < text_.size() && text_[at_] != '"') ++at_;
        // Quotes let a value hold spaces, as in file="my font.png". Without a closing quote the
        // value runs to the end of the line.
        value = text_.substr(valueStart, at_ - valueStart);
        if (at_ < text_.size()) ++at_;
      } else {
        value = word();
      }
      visit(key, value);
    }
  }

 private:
  // Counting the carriage return as a space keeps it out of the last value on lines that end in CR
  // LF.
  static bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r'; }
  void skipSpaces() {
    while (at_ < text_.size() && isSpace(text_[at_])) ++at_;
  }
  std::string_view word() {
    skipSpaces();
    std::size_t start = at_;
    while (at_ < text_.size() && !isSpace(text_[at_])) ++at_;
    return text_.substr(start, at_ - start);
  }

  // A view into the text given to parse(), not a copy; keys and values are views too, so whatever
  // must outlast the text is copied into a std::string.
  std::string_view text_;
  std::size_t at_ = 0;
  std::string_view tag_;
};

// The leading integer of `value` ("0,0,0,0" reads as 0); `fallback` when there is none.
long long number(std::string_view value, long long fallback = 0) {
  // from_chars leaves result untouched when there are no digits or the number does not fit, so the
  // fallback survives both cases.
  long long result = fallback;
  std::from_chars(value.data(), value.data() + value.size(), result);
  return result;
}

// Bounds each metric to a million either way, so the cast to int cannot overflow: "5000000" reads
// as 1000000. Text without a number reads as 0.
int clampedInt(std::string_view value) {
  long long read = number(value);
  if (read > 1'000'000) return 1'000'000;
  if (read < -1'000'000) return -1'000'000;
  return static_cast<int>(read);
}

// Takes the wide type so that the -1 standing for a missing id is still negative here and gets
// refused, as surrogates are.
bool isCharacter(long long value) {
  return value >= 0 && value <= 0x10FFFF && !(value >= 0xD800 && value <= 0xDFFF);
}

}  // namespace

// The pointer refers to the entry inside the map, so it is good only while this font data lives
// and keeps that glyph.
const BitmapGlyph* BitmapFontData::findGlyph(char32_t codePoint) const {
  auto found = glyphs.find(codePoint);
  return found == glyphs.end() ? nullptr : &found->second;
}

// The pair is ordered: 65 then 86 looks up 65 << 32 | 86, a different key from 86 then 65. parse()
// builds its keys the same way.
int BitmapFontData::kerning(char32_t first, char32_t second) const {
  if (kernings.empty()) return 0;
  auto found = kernings.find(static_cast<uint64_t>(first) << 32 | second);
  return found == kernings.end() ? 0 : found->second;
}

// Covers both an id past the end and a gap left by parse(), so a glyph may name a page that the
// font never declared.
std::string BitmapFontData::pagePath(std::size_t page) const {
  if (page >= pages.size() || pages[page].empty()) return {};
  return FileUtils::getInstance().fullPathFromRelativeFile(pages[page], fontPath);
}

// A missing file and an unreadable one end the same way, with a log line and an empty font. The
// resolved path is stored here because parse() sees only text, and pagePath() needs it to look
// beside the font.
BitmapFontData BitmapFont::load(const std::string& name) {
  std::string path = FileUtils::getInstance().fullPathForFilename(name);
  std::optional<std::string> text = path.empty() ? std::nullopt : FileUtils::readFile(path);
  if (!text) {
    logOnce("BitmapFont: cannot find the font \"" + name + "\"");
    return {};
  }
  BitmapFontData font = parse(*text, name);
  if (!font.empty()) font.fontPath = path;
  return font;
}

BitmapFontData BitmapFont::parse(std::string_view text, const std::string& sourceName) {
  BitmapFontData font;
  // A byte order mark would otherwise stick to the first tag, and that line would go unrecognised.
  // It has to go before the binary check, which looks at the first bytes.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  if (text.substr(0, 3) == "BMF") {
    logOnce("BitmapFont: \"" + sourceName + "\" is a binary font; only the text form is read");
    return {};
  }
  bool sawCommon = false;
  std::size_t skipped = 0;
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    Line line(text.substr(0, end));
    // The last line may lack a newline; then everything left is consumed, which ends the loop.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);

    if (line.tag() == "info") {
      line.attributes([&](std::string_view key, std::string_view value) {
        if (key == "face") font.face = std::string(value);
        if (key == "size") font.size = clampedInt(value);
      });
    } else if (line.tag() == "common") {
      sawCommon = true;
      line.attributes([&](std::string_view key, std::string_view value) {
        if (key == "lineHeight") font.lineHeight = clampedInt(value);
        if (key == "base") font.base = clampedInt(value);
        if (key == "scaleW") font.scaleW = clampedInt(value);
        if (key == "scaleH") font.scaleH = clampedInt(value);
      });
    } else if (line.tag() == "page") {
      long long id = -1;
      std::string file;
      line.attributes([&](std::string_view key, std::string_view value) {
        if (key == "id") id = number(value, -1);
        if (key == "file") file = std::string(value);
      });
      // The id becomes a vector index, so it is bounded before the resize. A line without an id
      // still holds -1 and is skipped too.
      if (id < 0 || id >= maximumPages) {
        ++skipped;
        continue;
      }
      // Pages may come in any order: id 3 first makes four entries, with 0 to 2 empty until their
      // own lines arrive.
      if (font.pages.size() <= static_cast<std::size_t>(id))
        font.pages.resize(static_cast<std::size_t>(id) + 1);
      font.pages[static_cast<std::size_t>(id)] = file;
    } else if (line.tag() == "char") {
      long long id = -1;
      BitmapGlyph glyph;
      line.attributes([&](std::string_view key, std::string_view value) {
        if (key == "id")
          id = number(value, -1);
        else if (key == "x")
          glyph.x = clampedInt(value);
        else if (key == "y")
          glyph.y = clampedInt(value);
        else if (key == "width")
          glyph.width = clampedInt(value);
        else if (key == "height")
          glyph.height = clampedInt(value);
        else if (key == "xoffset")
          glyph.xoffset = clampedInt(value);
        else if (key == "yoffset")
          glyph.yoffset = clampedInt(value);
        else if (key == "xadvance")
          glyph.xadvance = clampedInt(value);
        else if (key == "page")
          glyph.page = clampedInt(value);
      });
      // Offsets and advance may be negative, as a glyph can reach left of the pen; a negative size
      // or page drops the line.
      if (!isCharacter(id) || glyph.width < 0 || glyph.height < 0 || glyph.page < 0) {
        ++skipped;
        continue;
      }
      glyph.id = static_cast<char32_t>(id);
      // When an id is repeated, the last line wins.
      font.glyphs[glyph.id] = glyph;
    } else if (line.tag() == "kerning") {
      long long first = -1, second = -1;
      int amount = 0;
      line.attributes([&](std::string_view key, std::string_view value) {
        if (key == "first") first = number(value, -1);
        if (key == "second") second = number(value, -1);
        if (key == "amount") amount = clampedInt(value);
      });
      if (!isCharacter(first) || !isCharacter(second)) {
        ++skipped;
        continue;
      }
      font.kernings[static_cast<uint64_t>(first) << 32 | static_cast<uint64_t>(second)] = amount;
    }
  }
  // Only the presence of a common line is checked, not its values. Kernings and pages without a
  // single glyph do not make a font.
  if (!sawCommon || font.glyphs.empty()) {
    logOnce("BitmapFont: \"" + sourceName + "\" holds no font (no common line or no glyphs)");
    return {};
  }
  if (skipped > 0)
    logOnce("BitmapFont: \"" + sourceName + "\": skipped " + std::to_string(skipped) +
            " unreadable line(s)");
  return font;
}

}  // namespace engine
