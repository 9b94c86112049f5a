// The new-tools pop-up (see CNewToolsShow.h).
#include "ui/shop/CNewToolsShow.h"

#include "Public/UIHelpers.h"
#include "app/CLayerManager.h"
#include "app/CStringManager.h"
#include "engine/ui/LabelTTF.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/Sprite.h"
#include "ui/game/GameUiHelpers.h"
#include "ui/shop/CUI01_07.h"

namespace {

// Presents a list of tool ids one after another in a single pop-up. init builds the fixed parts
// once, and showTool then puts the name, description and icon of the current tool into them. Each
// press of OK calls next, which moves the index on or, after the last tool, removes the layer and
// sends kMsgClosed to the eLT_Tools layer.
constexpr engine::Color3B kTextColour{112, 12, 12};

}  // namespace

bool CNewToolsShow::init(std::vector<int> toolIds) {
  // An empty list is refused here because showTool reads toolIds_[current_] without a check; next
  // keeps current_ below the list's size.
  if (!engine::Layer::init() || toolIds.empty()) return false;
  toolIds_ = std::move(toolIds);
  addChild(engine::ColorLayer::create({0, 0, 0, 100}), 0);
  auto* background = engine::Sprite::create("xdj_bg.png");
  background->setPosition(320, 480);
  addChild(background, 1, kBackgroundTag);
  background_ = background;
  auto* frame = engine::Sprite::create("xdj_bg1.png");
  frame->setPosition(78, 217);
  background->addChild(frame, 0);
  auto* name = engine::LabelTTF::create("", "Helvetica", 26);
  name->setColor(kTextColour);
  name->enableStroke(engine::colors::white, 2);
  name->setPosition(180, 333);
  background->addChild(name, 1, kNameTag);
  auto* text = engine::LabelTTF::create("", "Helvetica", 22, {185, 158}, engine::TextAlign::Left,
                                        engine::TextVerticalAlign::Center);
  text->setColor(kTextColour);
  text->setPosition(233, 207);
  background->addChild(text, 1, kTextTag);
  engine::MenuItemImage* ok = engine::MenuItemImage::create(
      "vitality_sure1.png", "vitality_sure2.png", [this](engine::Ref*) { next(); });
  ok->setPosition(173, 55);
  engine::Menu* menu = engine::Menu::create({ok});
  menu->setPosition(0, 0);
  // One below the layer's own priority, so OK is asked first. The layer swallows touches and would
  // otherwise keep them from its own button.
  menu->setTouchPriority(kTouchPriority - 1);
  background->addChild(menu, 2, kOkTag);
  setTouchPriority(kTouchPriority);
  setSwallowsTouches(true);
  setTouchEnabled(true);
  showTool();
  return true;
}

void CNewToolsShow::showTool() {
  const int id = toolIds_[current_];
  const int propType = CUI01_07::propTypeOfTool(id);
  // "DAOJU_n" holds the name and the description, separated by "|".
  const std::vector<std::string> parts =
      split(CStringManager::getInst()->getString(strFormat("DAOJU_%d", propType).c_str()), "|");
  if (auto* name = dynamic_cast<engine::LabelTTF*>(background_->getChildByTag(kNameTag))) {
    // A string without "|" gives one part: a name and an empty description.
    name->setString(parts.empty() ? "" : parts[0]);
  }
  if (auto* text = dynamic_cast<engine::LabelTTF*>(background_->getChildByTag(kTextTag))) {
    text->setString(parts.size() > 1 ? parts[1] : "");
  }
  // Removed before the early returns below, so a tool without an icon does not show the previous
  // tool's.
  if (background_->getChildByTag(kIconTag) != nullptr) background_->removeChildByTag(kIconTag);
  const int icon = CUI01_07::iconOfTool(id);
  if (icon < 0) return;
  engine::Sprite* picture =
      getSprite(strFormat("style01_obstacle_%02d.png", icon), "style01.plist");
  if (picture == nullptr) return;
  // Anchored at the bottom centre, so pictures of different heights all stand on y = 182.
  picture->setAnchorPoint({0.5f, 0});
  picture->setPosition(77, 182);
  background_->addChild(picture, 1, kIconTag);
}

void CNewToolsShow::next() {
  // The layer lives on until the next frame; the flag keeps a second press in that time from
  // sending kMsgClosed twice.
  if (closed_) return;
  // With three tools two presses take current_ from 0 to 2; the third finds 3 < 3 false and
  // closes.
  if (current_ + 1 < toolIds_.size()) {
    ++current_;
    showTool();
    return;
  }
  closed_ = true;
  setTouchEnabled(false);
  removeAtNextFrame(this);
  CLayerManager::getInst()->dispath(eLT_Tools, kMsgClosed, nullptr);
}
