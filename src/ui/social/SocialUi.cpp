// What the rankings, boards and profile screens share (see SocialUi.h).
#include "ui/social/SocialUi.h"

#include <algorithm>

#include "Public/CMyMenuItemImage.h"
#include "Public/UIHelpers.h"
#include "app/CBaseUI.h"
#include "app/CLayerManager.h"
#include "engine/ui/LabelAtlas.h"
#include "engine/ui/Sprite.h"
#include "net/MatchRecords.h"
#include "ui/online/OnlineUiHelpers.h"

// These free functions give the social screens their ready-placed nodes, their way back and their
// class texts. They keep no state of their own: jumpBackLayer reads the shared record and leaves
// it unchanged, and the others work from their arguments alone.
int jumpBackLayer(std::initializer_list<int> allowed) {
  const int recorded = CLayerJumpBackData::instance()->layerId;
  return std::find(allowed.begin(), allowed.end(), recorded) != allowed.end() ? recorded
                                                                              : eLT_RankChallenge;
}

engine::Sprite* placed(const char* file, engine::Vec2 position, float scale) {
  engine::Sprite* sprite = engine::Sprite::create(file);
  sprite->setPosition(position);
  sprite->setScale(scale);
  return sprite;
}

engine::LabelAtlas* digitLabel(int value, const char* atlas, float scale, engine::Vec2 anchor,
                               engine::Vec2 position) {
  // The atlas begins at '0', so a digit's picture is found by its distance from it: '7' is the
  // eighth.
  auto* label = engine::LabelAtlas::create(strFormat("%d", value), atlas, 47, 58, '0');
  label->setScale(scale);
  label->setAnchorPoint(anchor);
  label->setPosition(position);
  return label;
}

engine::MenuItem* backItem(CBaseUI* screen, engine::Vec2 position, int tag) {
  // The click handler holds the bare screen pointer, so the item must not outlive its screen;
  // adding it to that screen's own menu keeps to this.
  CMyMenuItemImage* item =
      CMyMenuItemImage::create("game_list_back1.png", "game_list_back2.png",
                               [screen](engine::Ref* sender) { screen->backCall(sender); });
  item->setPosition(position);
  item->setTag(tag);
  return item;
}

std::string rankClassText(const std::string& rankName) {
  if (rankName.empty()) return onlineText("RANK_NULL");
  const std::vector<std::string> fields = splitWithStr(rankName, "|");
  // Checked before the class name, so even "ELITE" without its two further fields gives "-".
  if (fields.size() < 3) return "-";
  const std::string& name = fields[0];
  if (name == "ELITE") return onlineText("RANK_LS");
  // Both newbie classes share one text. "ACE|5|III" gives the text of "RANK_GS" followed by "III",
  // while "KING|5|III" finds no key and gives "-".
  const char* key = name == "LOW_LEVEL_NEWBIE" || name == "HIGH_LEVEL_NEWBIE" ? "RANK_CN"
                    : name == "ACE"                                           ? "RANK_GS"
                                                                              : nullptr;
  if (key == nullptr) return "-";
  return onlineText(key) + fields[2];
}
