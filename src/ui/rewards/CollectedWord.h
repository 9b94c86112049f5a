// CollectedWord: the collected-words screen (layer 23). The phrase being collected in games with
// its found glyphs on lit tiles, the coins its completion pays, and below it the list of the
// phrases completed before (CollectedWordListView).
#pragma once

#include "app/CBaseUI.h"

class CollectedWordListView;

class CollectedWord : public CBaseUI {
 public:
  enum {
    kCloseTag = 1,
    kRewardTag = 2,
    kListTag = 3,
    kGlyphTag = 100,  // glyph i of the current phrase: kGlyphTag + i
    kTileTag = 200,   // its tile: kTileTag + i
    kLitTag = 300,    // the mark of a collected glyph: kLitTag + i
  };

  static CollectedWord* create() { return engine::createObject<CollectedWord>(); }
  bool init() override;
  void show(bool flag) override;
  void backCall(engine::Ref* sender) override;
  CollectedWordListView* getList() const { return list_; }

 private:
  void addCurrentPhrase();

  CollectedWordListView* list_ = nullptr;  // a child
};
