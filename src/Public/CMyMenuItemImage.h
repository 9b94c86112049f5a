// CMyMenuItemImage: the image menu item of the game's menus. Every activation also posts
// "BUTTON_CLICK" (the click sound listens to it); without a pressed picture the pressed look is
// the normal picture darkened to (128, 128, 128).
#pragma once

#include <string>

#include "engine/ui/MenuItem.h"

class CMyMenuItemImage : public engine::MenuItemImage {
 public:
  CMyMenuItemImage() = default;
  // Picture files.
  static CMyMenuItemImage* create(const std::string& normal, const std::string& selected,
                                  engine::MenuCallback callback);
  // Sheet frame names.
  static CMyMenuItemImage* createWithFrameName(const std::string& normal,
                                               const std::string& selected,
                                               engine::MenuCallback callback);
  using engine::MenuItemImage::init;
  bool init(const std::string& normal, const std::string& selected, bool frames,
            engine::MenuCallback callback);

  void activate() override;
};
