// UIHelpers: the free helpers of the screens (see UIHelpers.h).
#include "Public/UIHelpers.h"

#include <cstdarg>

#include "Public/CCButton.h"
#include "Public/CommonFunc.h"
#include "Public/GraySprite.h"
#include "app/Platform.h"
#include "engine/core/Actions.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/ui/Animation.h"
#include "engine/ui/LabelBMFont.h"
#include "engine/ui/LabelTTF.h"
#include "engine/ui/SpriteFrame.h"
#include "net/AccountRecords.h"

namespace {

// Builds labels, sprites, buttons and animations for the screens, splits and formats text, and
// passes advertisement requests to the platform. Pictures that come from a sheet go through this
// lookup, which reads the sheet file when the frame is not cached and then looks once more.
// getSprite, headSprite and createAni all rely on it and deal with a null result themselves. The
// advertisement functions first check the channel, and showAdById also records in the shared notes
// that one was shown.
engine::SpriteFrame* frameFromSheet(const std::string& name, const std::string& sheet) {
  auto& cache = engine::SpriteFrameCache::getInstance();
  engine::SpriteFrame* frame = cache.findSpriteFrame(name);
  if (!frame) {
    cache.addSpriteFramesWithFile(sheet);
    frame = cache.findSpriteFrame(name);
  }
  return frame;
}

}  // namespace

CCButton* getButton(ButtonCallback callback, const std::string& normal, const std::string& selected,
                    const char* labelText, const std::string& fontFile, const std::string& disabled,
                    int touchPriority, float fontSize) {
  CCButton* button =
      CCButton::buttonWithFiles(std::move(callback), normal, selected, disabled, touchPriority);
  // Null and empty labelText differ: null gives no caption, while an empty string still adds a
  // label child under kLabelTag whose text can be set later.
  if (button && labelText) {
    engine::Node* caption = getLabel(labelText, fontFile, "Arial", fontSize);
    if (caption) {
      engine::Size size = button->getContentSize();
      // Child positions count from the button's lower left corner, so a 100 by 40 button gets its
      // caption at (50, 20).
      caption->setPosition(size.width / 2, size.height / 2);
      button->addChild(caption, CCButton::kLabelZOrder, CCButton::kLabelTag);
    }
  }
  return button;
}

engine::Node* getLabel(const std::string& text, const std::string& fontFile,
                       const std::string& fontName, float fontSize, engine::Size box,
                       engine::TextAlign alignment) {
  // A bitmap font decides everything by itself: fontName, fontSize, box and alignment are ignored
  // once fontFile is given.
  if (!fontFile.empty()) return engine::LabelBMFont::create(text, fontFile);
  if (box == engine::Size{}) return engine::LabelTTF::create(text, fontName, fontSize);
  return engine::LabelTTF::create(text, fontName, fontSize, box, alignment);
}

engine::Sprite* getSprite(const std::string& name, const std::string& sheet, bool grey) {
  if (sheet.empty()) {
    if (grey) return GraySprite::create(name);
    return engine::Sprite::create(name);
  }
  engine::SpriteFrame* frame = frameFromSheet(name, sheet);
  if (!frame) {
    engine::log("getSprite: no frame %s in %s", name.c_str(), sheet.c_str());
    return nullptr;
  }
  if (grey) return GraySprite::createWithFrame(frame);
  return engine::Sprite::createWithSpriteFrame(frame);
}

engine::Sprite* headSprite(int picId) {
  const std::string sheet = "headImg.plist";
  std::string name = strFormat("%d.png", picId);
  // The lookup is made here first so that an unknown id is replaced before getSprite would log it.
  // If the first head is missing as well, getSprite logs that and the result is null.
  if (frameFromSheet(name, sheet) == nullptr) name = strFormat("%d.png", kFirstHeadPicture);
  return getSprite(name, sheet);
}

engine::Sprite* createAni(const std::vector<std::string>& frameNames, const std::string& sheet,
                          float frameDelay, float pauseAfter, bool repeat) {
  if (frameNames.empty()) return nullptr;
  engine::Sprite* first = getSprite(frameNames.front(), sheet, false);
  if (!first) return nullptr;
  engine::Animation* animation = engine::Animation::create();
  animation->setDelayPerUnit(frameDelay);
  for (const std::string& name : frameNames) {
    if (!sheet.empty()) {
      // A later frame that cannot be found is left out, so the animation gets shorter instead of
      // failing. Only the first frame is required, since it supplies the sprite that runs the
      // action.
      if (engine::SpriteFrame* frame = frameFromSheet(name, sheet)) {
        animation->addSpriteFrame(frame);
      }
    } else if (auto* frame = engine::SpriteFrame::create(name, first->getTextureRect())) {
      animation->addSpriteFrame(frame);
    }
  }
  // The pause belongs to the pass and is therefore repeated with it: 4 frames at 0.1 with a pause
  // of 0.5 take 0.9 seconds a round.
  engine::ActionInterval* pass = engine::Sequence::create(
      {engine::Animate::create(animation), engine::DelayTime::create(pauseAfter)});
  if (repeat) {
    first->runAction(engine::RepeatForever::create(pass));
  } else {
    first->runAction(pass);
  }
  return first;
}

engine::Rect getRect(const engine::Node* node) {
  engine::Size size = node->getContentSize();
  engine::Vec2 position = node->getPosition();
  // A 40 by 20 node at (100, 50) gives the rectangle (80, 40, 40, 20).
  return {position.x - size.width / 2, position.y - size.height / 2, size.width, size.height};
}

std::string strFormat(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  std::string text = CommonFunc::formatStringV(format, arguments);
  va_end(arguments);
  return text;
}

std::vector<std::string> split(const std::string& text, const std::string& separators) {
  std::vector<std::string> pieces;
  if (text.empty()) return pieces;
  std::size_t start = 0;
  while (true) {
    // Each separator character cuts by itself, so ",a,,b" split at "," gives "", "a", "" and "b".
    // A text ending in a separator ends with an empty piece, because substr at the text's length
    // is valid and empty.
    std::size_t found = text.find_first_of(separators, start);
    if (found == std::string::npos) {
      pieces.push_back(text.substr(start));
      return pieces;
    }
    pieces.push_back(text.substr(start, found - start));
    start = found + 1;
  }
}

std::vector<std::string> splitWithStr(const std::string& text, const std::string& separator) {
  std::vector<std::string> pieces;
  // An empty separator must be refused here: find would match it at start, start would not
  // advance, and the loop would add pieces without end.
  if (text.empty() || separator.empty()) return pieces;
  std::size_t start = 0;
  while (true) {
    std::size_t found = text.find(separator, start);
    if (found == std::string::npos) {
      pieces.push_back(text.substr(start));
      return pieces;
    }
    pieces.push_back(text.substr(start, found - start));
    // Steps over the whole separator: in "a--b" with "--" the match is at 1 and the next piece
    // starts at 3.
    start = found + separator.size();
  }
}

bool getIsBlank(const std::string& text, const std::string& pattern) {
  // Despite the name this is a plain substring search, and an empty pattern is found in every
  // text.
  return text.find(pattern) != std::string::npos;
}

std::string getCurTime() {
  std::tm local = engine::Clock::localTime();
  // The formatted time takes 19 characters and a terminator with a four-digit year, so 32 bytes
  // leave room.
  char buffer[32];
  std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M:%S", &local);
  return buffer;
}

long long getCurTimeWithInt() { return static_cast<long long>(engine::Clock::now()); }

bool showAdById(int id) {
  Platform* platform = PlatformMgr::getInstance().getPlatform();
  // Ids count from 1. Testing id < 1 before the cast below keeps a negative id from turning into a
  // huge index.
  if (!isPublisherChannel(platform->getChannelType()) || id < 1) return false;
  const auto& list = CAdConfInfoData::instance()->list;
  if (static_cast<std::size_t>(id) > list.size()) {
    engine::log("showAdById: no advertisement entry %d (%zu configured)", id, list.size());
    return false;
  }
  const CAdConfInfo& entry = list[static_cast<std::size_t>(id) - 1];
  if (!CommonFunc::mathProbability(entry.show)) return false;
  // The flag is inverted: the platform gets true when mathProbability(entry.p) returns false.
  const bool flag = !CommonFunc::mathProbability(entry.p);
  if (id == 1) {
    platform->showAD(flag);
  } else if (id >= 2 && id <= 5) {
    platform->showFullAD(flag);
  } else if (id == 6) {
    platform->showIntegralWall(flag);
  }
  setAdShown(true);
  return true;
}

namespace {

struct AdNotes {
  bool pending = true;
  bool shown = false;
  bool sharing = false;
};

AdNotes& adNotes() {
  // Created on the first call and kept until the program ends, so the setters and getters below
  // share one set of notes. They are not written to storage.
  static AdNotes notes;
  return notes;
}

}  // namespace

void setAdPending(bool pending) { adNotes().pending = pending; }
bool isAdPending() { return adNotes().pending; }
void setAdShown(bool shown) { adNotes().shown = shown; }
bool isAdShown() { return adNotes().shown; }
void setSharing(bool sharing) { adNotes().sharing = sharing; }
bool isSharing() { return adNotes().sharing; }

// True says that the channel matched and the request was passed on, not that an advertisement was
// visible.
bool hideAdByType(int type) {
  Platform* platform = PlatformMgr::getInstance().getPlatform();
  if (!isPublisherChannel(platform->getChannelType())) return false;
  platform->hideAD(type);
  return true;
}
