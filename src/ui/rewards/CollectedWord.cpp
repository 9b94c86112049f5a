// The collected-words screen (see CollectedWord.h).
#include "ui/rewards/CollectedWord.h"

#include <string>

#include "Public/CCButton.h"
#include "Public/CommonFunc.h"
#include "Public/UIHelpers.h"
#include "app/CLayerManager.h"
#include "app/CSoundManager.h"
#include "app/CStringManager.h"
#include "app/LayerIds.h"
#include "engine/core/Utf8.h"
#include "engine/ui/LabelBMFont.h"
#include "engine/ui/LabelTTF.h"
#include "engine/ui/Sprite.h"
#include "net/MatchRecords.h"
#include "ui/game/CCollectionsManager.h"
#include "ui/game/GameUiHelpers.h"
#include "ui/rewards/CollectedWordListView.h"

// Shows how far the player has come with the current phrase, and what completing it pays.
// CCollectionsManager holds the phrase, its glyph count and the found marks, which are read once
// while the screen is built, so a later change shows when it is built again. addCurrentPhrase()
// lays the phrase out along the top, and the child list reads the finished phrases from the same
// manager. The close button goes through backCall(), which picks the screen to return to.
bool CollectedWord::init() {
  if (!CBaseUI::init()) return false;
  for (const char* file : {"msg_bg.png", "word_collect_bg.png"}) {
    if (auto* background = engine::Sprite::create(file)) {
      background->setPosition(320, 480);
      addChild(background);
    }
  }
  addCurrentPhrase();
  const CCollectionsManager* words = CCollectionsManager::getInst();
  // The reward grows with the phrase: four glyphs pay four times kCoinsPerGlyph.
  const std::string reward = CommonFunc::replaceString(
      CStringManager::getInst()->getString("WZJL_JQ"), "{0}",
      std::to_string(words->getFontCount() * CCollectionsManager::kCoinsPerGlyph));
  auto* line = engine::LabelTTF::create(reward, "Helvetica", 27);
  line->setAnchorPoint({0, 0.5f});
  // Light with a brown edge: the line stands on the dark board behind the phrase.
  line->setColor({255, 225, 140});
  line->enableStroke({128, 63, 24}, 1);
  line->setPosition(260, 597);
  addChild(line, 2, kRewardTag);

  list_ = CollectedWordListView::create();
  list_->setPosition(20, 170);
  addChild(list_, 1, kListTag);
  if (CCButton* closeButton = getButton(
          [this](engine::Ref* sender) {
            CSoundManager::getInst()->playSound(CSoundManager::eST_Button);
            backCall(sender);
          },
          "i_want_coins_closebtn.png", "i_want_coins_closebtn1.png", nullptr, "", "", -128)) {
    closeButton->setPosition(566, 796);
    addChild(closeButton, 4, kCloseTag);
  }
  return true;
}

void CollectedWord::addCurrentPhrase() {
  const CCollectionsManager* words = CCollectionsManager::getInst();
  // Decoding gives one entry per character, because a character can take several bytes in UTF-8
  // and counting bytes would split it.
  const std::vector<char32_t> glyphs = engine::utf8::decode(words->getString());
  // The smaller of the two counts keeps the index inside the decoded text: a count of 5 with 4
  // decoded glyphs draws 4.
  const int count = std::min(words->getFontCount(), static_cast<int>(glyphs.size()));
  for (int i = 0; i < count; ++i) {
    // Tiles stand 64 apart, so glyph 0 is at 127 and glyph 3 at 319.
    const float x = 127 + 64 * static_cast<float>(i);
    const bool collected = words->isCurCollected(i);
    if (auto* tile = engine::Sprite::create(collected ? "personal_zi1.png" : "personal_zi3.png")) {
      if (!collected) tile->setScale(0.86f);
      tile->setPosition(x, 682);
      // The tag ranges start 100 apart, so tiles, lit marks and glyphs keep separate tags for up
      // to 100 glyphs. The z values put the tile lowest, the mark above it and the glyph on top.
      addChild(tile, 2, kTileTag + i);
    }
    if (collected) {
      if (auto* lit = engine::Sprite::create("personal_zi4.png")) {
        lit->setPosition(x, 683);
        addChild(lit, 3, kLitTag + i);
      }
    }
    std::string glyph;
    // The label takes a UTF-8 string, so the single character is encoded again.
    engine::utf8::append(glyph, glyphs[static_cast<std::size_t>(i)]);
    auto* label = engine::LabelBMFont::create(glyph, "collect_font.fnt");
    label->setColor({0, 0, 0});
    label->setPosition(x, 700);
    addChild(label, 4, kGlyphTag + i);
  }
}

void CollectedWord::show(bool flag) {
  CBaseUI::show(flag);
  if (!flag) removeAtNextFrame(this);
}

void CollectedWord::backCall(engine::Ref*) {
  const int back = CLayerJumpBackData::instance()->layerId;
  CLayerManager* layers = CLayerManager::getInst();
  // The match lobby and the reward order are the two layers accepted as a way back. Any other
  // stored id leads to the rank challenge, so a leftover value can't open an unrelated layer.
  layers->showUI(back == eLT_MatchLobby || back == eLT_RewardOrder ? back : eLT_RankChallenge,
                 true);
  layers->showUI(eLT_CollectedWord, false);
}
