// CUI02_08: the word overlay (layer 33) over a display. It shows the glyphs of the phrase being
// collected; a word item found on the board (message 12) flies to the glyph it completes, which
// lights up before the overlay slides away.
#pragma once

#include "app/CBaseUI.h"

namespace engine {
class LabelBMFont;
}

class CUI02_08 : public CBaseUI {
 public:
  static constexpr int kMsgWordItem = 12;
  static constexpr float kRowY = 768;
  static constexpr float kGlyphStep = 37;
  enum { kTileTag = 100, kGlyphsTag = 200, kFlightTag = 201 };

  static CUI02_08* create() { return engine::createObject<CUI02_08>(); }
  bool init() override;
  void dispath(int type, void* data) override;
  void show(bool flag) override;
  void refreshTiles();
  engine::Vec2 glyphPosition(int index) const;

 private:
  void glyphArrived(int index);
  engine::LabelBMFont* glyphs_ = nullptr;
};
