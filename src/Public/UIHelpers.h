// UIHelpers: the free helpers every screen builds with: buttons, labels, sprites and frame
// animations, rectangles, bounded formatting, splitting and searching text, the local time,
// and the advertisements of the publisher channels.
#pragma once

#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/render/DrawList.h"

namespace engine {
class Sprite;
}
class CCButton;

using ButtonCallback = std::function<void(engine::Ref* sender)>;

// A CCButton of three pictures (file or frame names). With `labelText` (empty included) a
// caption made by getLabel(labelText, fontFile, "Arial", fontSize) becomes its label.
CCButton* getButton(ButtonCallback callback, const std::string& normal, const std::string& selected,
                    const char* labelText = nullptr, const std::string& fontFile = "",
                    const std::string& disabled = "", int touchPriority = -128,
                    float fontSize = 24);
// A bitmap-font label of `fontFile` when given; else a system-font label of `fontName` and
// `fontSize`, wrapped in `box` with `alignment` when the box is not zero.
engine::Node* getLabel(const std::string& text, const std::string& fontFile,
                       const std::string& fontName, float fontSize, engine::Size box = {},
                       engine::TextAlign alignment = engine::TextAlign::Center);
// Without `sheet`, the picture file `name`; with it, the frame `name` (loading the sheet when
// the frame is missing), or null when the frame is still missing. Grey when `grey`.
engine::Sprite* getSprite(const std::string& name, const std::string& sheet = "",
                          bool grey = false);
// The head picture `picId` of "headImg.plist". An id the sheet has no frame for (0 while an
// account's data has not arrived, or a head newer than this client) shows the first head.
inline constexpr int kFirstHeadPicture = 1000;
engine::Sprite* headSprite(int picId);
// A sprite of the first frame running all frames, `frameDelay` apart and `pauseAfter` seconds
// still after them, for ever when `repeat`. Null for no frames or a missing first frame.
engine::Sprite* createAni(const std::vector<std::string>& frameNames, const std::string& sheet,
                          float frameDelay, float pauseAfter, bool repeat);
// The node's content size centred on its position (scale and anchor not considered).
engine::Rect getRect(const engine::Node* node);
// printf-style, at most 1023 characters.
[[gnu::format(printf, 1, 2)]] std::string strFormat(const char* format, ...);
// The pieces between any of the separator characters, empty ones and the last one included;
// an empty text gives none.
std::vector<std::string> split(const std::string& text, const std::string& separators);
// The pieces between occurrences of `separator`, empty ones and the last one included; an
// empty text or separator gives none.
std::vector<std::string> splitWithStr(const std::string& text, const std::string& separator);
// True when `pattern` occurs in `text`.
bool getIsBlank(const std::string& text, const std::string& pattern);
// Local time as "%Y-%m-%d %H:%M:%S".
std::string getCurTime();
// The clock of the background arithmetic: seconds since the epoch. (A clock built from the day
// of the month would run backwards across a month end.)
long long getCurTimeWithInt();
// Advertisement `id` of the configuration on the publisher channels (see UIHelpers.cpp).
bool showAdById(int id);
bool hideAdByType(int type);
// The application's advertisement notes, read when it returns to the foreground: one is due
// (from the start, after each background, after the offer wall), one was shown since the last
// return (showAdById sets it), a share is under way (no full-screen advertisement then).
void setAdPending(bool pending);
bool isAdPending();
void setAdShown(bool shown);
bool isAdShown();
void setSharing(bool sharing);
bool isSharing();
