// The one-against-one screens' shared pieces (see OnlineUiHelpers.h).
#include "ui/online/OnlineUiHelpers.h"

#include "Public/CCButton.h"
#include "Public/UIHelpers.h"
#include "app/CStringManager.h"
#include "engine/ui/Sprite.h"

// Wraps text lookup, head pictures as buttons and removal by tag, so that the screens need no null
// checks of their own.
std::string onlineText(const char* key) { return CStringManager::getInst()->getString(key); }

CCButton* headButton(int picId, float scale, std::function<void(engine::Ref*)> pressed) {
  CCButton* button = getButton(std::move(pressed), "", "", "", "", "", -128);
  // Without a picture the button is still returned, so callers can place it and it keeps its
  // handler.
  if (engine::Sprite* head = headSprite(picId)) {
    head->setScale(scale);
    button->setImageForState(head, CCButton::kStateNormal);
  }
  return button;
}

void removeTagged(engine::Node* parent, int tag) {
  if (engine::Node* child = parent->getChildByTag(tag)) child->removeFromParent();
}
