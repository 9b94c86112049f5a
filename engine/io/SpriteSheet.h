// SpriteSheet: reads a sprite-sheet property list into plain data (the picture it cuts and the
// rectangle of every named frame). The frame cache of engine/ui turns that data into frames; the
// content generators write sheets in exactly the format below.
//
// Sheet format (an XML property list, see PropertyList.h):
//
//   <plist version="1.0"><dict>
//     <key>frames</key>
//     <dict>
//       <key>flower_1.png</key>                 frame name, unique in the sheet
//       <dict>
//         <key>frame</key><string>{{2,4},{60,40}}</string>      required
//         <key>offset</key><string>{0,0}</string>               optional, default {0,0}
//         <key>rotated</key><false/>                           optional, default false
//         <key>sourceSize</key><string>{64,44}</string>         optional, default the frame size
//       </dict>
//       ...
//     </dict>
//     <key>metadata</key>                                      optional
//     <dict>
//       <key>format</key><integer>2</integer>                  ignored
//       <key>realTextureFileName</key><string>flower.png</string>   optional
//       <key>textureFileName</key><string>flower.png</string>       optional
//       <key>size</key><string>{256,256}</string>              optional picture size
//     </dict>
//   </dict></plist>
//
// - "frame" is {{x,y},{w,h}} in the picture's pixels with the origin at its TOP-LEFT corner and y
//   growing downward; w and h are the frame's upright size (as shown on screen).
// - "rotated" true means the frame is stored turned 90 degrees clockwise: it then occupies h
//   pixels across and w pixels down from (x, y).
// - "sourceSize" {w,h} is the untrimmed size of the original picture; "offset" {x,y} is how far
//   the centre of the trimmed rectangle lies from the centre of the original, in pixels with y
//   growing UPWARD (a frame trimmed only at its bottom has a positive y offset).
// - Numbers may be integers or decimals, spaces around them are allowed; "rotated" may also be
//   the string "true"/"false".
// - The picture is realTextureFileName, else textureFileName, else the sheet's file name with its
//   extension replaced by ".png" ("flower.plist" -> "flower.png"); it is looked for beside the
//   sheet first, then along the search paths.
// A frame whose "frame" is missing or unreadable (or has a negative size) is skipped; the sheet
// logs one line naming how many were skipped. A sheet that cannot be read or has no "frames"
// dictionary gives nullopt and one log line.
#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Objects.h"
#include "engine/core/Types.h"

namespace engine {

struct SpriteSheetFrame {
  Rect rect;  // picture pixels, top-left origin, upright size
  bool rotated = false;
  Vec2 offset;      // pixels, y up
  Size sourceSize;  // pixels
};

struct SpriteSheetData {
  // Full path of the sheet file (empty when parsed from a dictionary in memory).
  std::string sheetPath;
  // The picture as the sheet names it (see the header comment for the fallback).
  std::string textureFileName;
  // Metadata "size", or zero when the sheet does not say.
  Size textureSize;
  std::unordered_map<std::string, SpriteSheetFrame> frames;
  // Frame names in the sheet's order.
  std::vector<std::string> frameNames;

  // Hashed lookup; null when the sheet has no such frame.
  const SpriteSheetFrame* findFrame(const std::string& name) const;
  // Full path of the picture: beside the sheet, else along the search paths; empty if missing.
  std::string texturePath() const;
};

class SpriteSheet {
 public:
  // The sheet `name` found through FileUtils (an absolute path works too).
  static std::optional<SpriteSheetData> load(const std::string& name);
  // A sheet already read into a dictionary; `sheetName` gives the default picture name and the
  // name used in log lines.
  static std::optional<SpriteSheetData> fromDictionary(const Dictionary& sheet,
                                                       const std::string& sheetName);

  // Readers of the "{x,y}" and "{{x,y},{w,h}}" texts; nullopt when the text is not of that shape.
  static std::optional<Vec2> parsePoint(const std::string& text);
  static std::optional<Size> parseSize(const std::string& text);
  static std::optional<Rect> parseRect(const std::string& text);
};

}  // namespace engine
