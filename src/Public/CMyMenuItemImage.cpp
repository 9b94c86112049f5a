// CMyMenuItemImage: an image menu item that announces its clicks (see CMyMenuItemImage.h).
#include "Public/CMyMenuItemImage.h"

#include "engine/core/NotificationCenter.h"
#include "engine/ui/Sprite.h"

CMyMenuItemImage* CMyMenuItemImage::create(const std::string& normal, const std::string& selected,
                                           engine::MenuCallback callback) {
  return engine::createObject<CMyMenuItemImage>(normal, selected, false, std::move(callback));
}

CMyMenuItemImage* CMyMenuItemImage::createWithFrameName(const std::string& normal,
                                                        const std::string& selected,
                                                        engine::MenuCallback callback) {
  return engine::createObject<CMyMenuItemImage>(normal, selected, true, std::move(callback));
}

bool CMyMenuItemImage::init(const std::string& normal, const std::string& selected, bool frames,
                            engine::MenuCallback callback) {
  // The plain initialiser first: it centres the item's anchor, as every menu item has it.
  if (!engine::MenuItemImage::init()) return false;
  if (!engine::MenuItemImage::initWithNames(normal, selected, "", frames, std::move(callback))) {
    return false;
  }
  if (selected.empty()) {
    engine::Sprite* pressed =
        frames ? engine::Sprite::createWithSpriteFrameName(normal) : engine::Sprite::create(normal);
    if (pressed) {
      pressed->setColor({128, 128, 128});
      setSelectedImage(pressed);
    }
  }
  return true;
}

void CMyMenuItemImage::activate() {
  engine::RefPtr<CMyMenuItemImage> keep = this;  // the callback may remove the item
  engine::MenuItemImage::activate();
  engine::NotificationCenter::getInstance().postNotification("BUTTON_CLICK", this);
}
