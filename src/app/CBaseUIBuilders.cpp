// The control builders that CBaseUI offers its screens: picture and text menu items whose
// clicks reach menuCallBack, labels, digit atlases and a slider that reports to sliderAction.
#include "Public/CMyMenuItemImage.h"
#include "app/CBaseUI.h"
#include "engine/ui/LabelAtlas.h"
#include "engine/ui/LabelBMFont.h"
#include "engine/ui/LabelTTF.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/Slider.h"

// Each builder creates a control, sets it up and hands it back without adding it to any parent; a
// failed creation comes back as null. Clicks and slider changes return through callbacks that
// capture this screen, so a control must not be used after its screen is gone. Menu items of every
// kind end in the one menuCallBack, where the tag given here tells them apart.
engine::MenuItem* CBaseUI::menuItemImage(const std::string& normal, const std::string& selected,
                                         float x, float y, int tag, bool fromSheet) {
  auto callback = [this](engine::Ref* sender) { menuCallBack(sender); };
  CMyMenuItemImage* item = fromSheet
                               ? CMyMenuItemImage::createWithFrameName(normal, selected, callback)
                               : CMyMenuItemImage::create(normal, selected, callback);
  if (!item) return nullptr;
  item->setPosition(x, y);
  item->setTag(tag);
  return item;
}

engine::MenuItem* CBaseUI::fontItemImage(const std::string& normal, const std::string& selected,
                                         const std::string& text, const std::string& fontFile,
                                         float x, float y, int tag, bool fromSheet) {
  engine::MenuItem* item = menuItemImage(normal, selected, x, y, tag, fromSheet);
  if (!item) return nullptr;
  // The caption is a child of the item, placed from the item's own corner: on a 200 by 80 picture
  // it is centred at (100, 40). If the font cannot be loaded, the item is still returned without a
  // caption.
  if (auto* caption = engine::LabelBMFont::create(text, fontFile)) {
    engine::Size size = item->getContentSize();
    caption->setAnchorPoint({0.5f, 0.5f});
    caption->setPosition(size.width / 2, size.height / 2);
    item->addChild(caption, 1);
  }
  return item;
}

// Takes no pictures, and its font and size are fixed; only the text, place and tag vary.
engine::MenuItem* CBaseUI::menuCtl(const std::string& text, float x, float y, int tag) {
  auto* item = engine::MenuItemFont::create(text, "Arial", 24,
                                            [this](engine::Ref* sender) { menuCallBack(sender); });
  if (!item) return nullptr;
  item->setColor(engine::colors::white);
  item->setPosition(x, y);
  item->setTag(tag);
  return item;
}

engine::LabelTTF* CBaseUI::labelCtl(const std::string& text) {
  auto* label = engine::LabelTTF::create(text, "Arial", 32);
  if (label) label->setColor(engine::colors::white);
  return label;
}

// Nothing is set after creation, so the caller gets the label, or null, just as the engine returns
// it.
engine::LabelAtlas* CBaseUI::labelAtlas(const std::string& text, const std::string& charMapFile,
                                        unsigned itemWidth, unsigned itemHeight,
                                        unsigned startChar) {
  return engine::LabelAtlas::create(text, charMapFile, itemWidth, itemHeight, startChar);
}

engine::Slider* CBaseUI::sliderCtl(float minimum, float maximum, float value) {
  auto* slider =
      engine::Slider::create("sliderTrack2.png", "sliderProgress2.png", "sliderThumb.png");
  if (!slider) return nullptr;
  // The limits go in before the value, so that the value is set against this range and not the
  // slider's initial one.
  slider->setMinimumValue(minimum);
  slider->setMaximumValue(maximum);
  slider->setValue(value);
  // Attached last, so setting the starting value above does not reach sliderAction. The new value
  // is not passed on: the screen reads it from the sender, and the event is 0 each time.
  slider->setValueChangedCallback(
      [this](engine::Slider* sender, float) { sliderAction(sender, 0); });
  return slider;
}
