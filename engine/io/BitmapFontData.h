// BitmapFontData: reads the text form of AngelCode BMFont ".fnt" files into glyph metrics, the
// data bitmap-font labels lay their glyphs out with; and the UTF-8 decoding that turns a label's
// text into the code points those glyphs are keyed by.
//
// Lines read (other tags and unknown attributes are ignored; values may be "quoted"):
//   info face="..." size=N ...
//   common lineHeight=N base=N scaleW=N scaleH=N pages=N ...
//   page id=N file="name.png"
//   char id=U x= y= width= height= xoffset= yoffset= xadvance= page= chnl=
//   kerning first=U second=U amount=N
// Ids are Unicode code points. Metrics are in the page picture's pixels, y growing downward:
// a glyph is drawn from (pen x + xoffset, line top + yoffset), and the pen then moves xadvance.
// A missing or unreadable font gives an empty result (no glyphs) and one log line per name.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

struct BitmapGlyph {
  char32_t id = 0;
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  int xoffset = 0;
  int yoffset = 0;
  int xadvance = 0;
  int page = 0;
};

struct BitmapFontData {
  // Full path of the .fnt file (empty when parsed from text in memory).
  std::string fontPath;
  std::string face;
  int size = 0;
  int lineHeight = 0;
  int base = 0;
  int scaleW = 0;
  int scaleH = 0;
  // Page picture names as the file gives them, indexed by page id (missing ids stay empty).
  std::vector<std::string> pages;
  std::unordered_map<char32_t, BitmapGlyph> glyphs;
  // (first << 32 | second) -> amount
  std::unordered_map<uint64_t, int> kernings;

  bool empty() const { return glyphs.empty(); }
  // Hashed lookups: null when the font has no glyph for `codePoint`; 0 without a kerning pair.
  const BitmapGlyph* findGlyph(char32_t codePoint) const;
  int kerning(char32_t first, char32_t second) const;
  // Full path of page `page`: beside the font file, else along the search paths; empty if missing.
  std::string pagePath(std::size_t page) const;
};

class BitmapFont {
 public:
  // The font `name` found through FileUtils (an absolute path works too).
  static BitmapFontData load(const std::string& name);
  // The text of a .fnt file; `sourceName` names it in log lines.
  static BitmapFontData parse(std::string_view text, const std::string& sourceName);
};

}  // namespace engine
