// CList: the ranking list rows (see CList.h).
#include "Public/CList.h"

#include "Public/CCButton.h"
#include "Public/UIHelpers.h"
#include "app/CLayerManager.h"
#include "app/CStringManager.h"
#include "engine/ui/LabelAtlas.h"
#include "engine/ui/LabelTTF.h"
#include "engine/ui/Sprite.h"
#include "net/MatchRecords.h"
#include "tables/LogicTableMgr.h"

namespace {

constexpr engine::Color3B kNickColour{81, 38, 5};
constexpr engine::Color3B kNumberColour{255, 199, 10};

// One row of whichever source list the type reads.
struct RowEntry {
  // Taken from usrFromId in the score list and from id in the other lists.
  int playerId = 0;
  int picId = 0;
  std::string nick;
  int score = 0;
  int gold = 0, silver = 0, bronze = 0, luck = 0;
  int prestige = 0;
};

// Brings the source lists into one shape, so fillRankingRow need not know which record a row came
// from. Returns false, leaving entry as it was, when idx lies past the end of the list or the type
// has no list here. The check is needed because the number of rows comes from the list's creator
// or refreshCellNum, not from the source.
bool entryAt(CList::eListType type, unsigned idx, RowEntry& entry) {
  CRankInfoData* ranks = CRankInfoData::instance();
  auto within = [idx](const auto& list) { return idx < list.size(); };
  switch (type) {
    case CList::eLIST_Medal:
      if (!within(ranks->medalList)) return false;
      {
        const CMedalRankInfo& info = ranks->medalList[idx];
        // The values fill RowEntry in the order its fields are declared, and the fields not named
        // go back to their defaults. Reordering the struct would silently change what these
        // assignments mean.
        entry = {info.id, info.picId, info.nick};
        entry.gold = info.goldCount;
        entry.silver = info.silverCount;
        entry.bronze = info.bronzeCount;
        entry.luck = info.luckCount;
      }
      return true;
    case CList::eLIST_Prestige:
      if (!within(ranks->prestigeList)) return false;
      entry = {ranks->prestigeList[idx].id, ranks->prestigeList[idx].picId,
               ranks->prestigeList[idx].nick};
      entry.prestige = ranks->prestigeList[idx].prestige;
      return true;
    case CList::eLIST_Score:
      if (!within(ranks->scoreList)) return false;
      entry = {ranks->scoreList[idx].usrFromId, ranks->scoreList[idx].picId,
               ranks->scoreList[idx].nick, ranks->scoreList[idx].score};
      return true;
    case CList::eLIST_Yesterday:
    case CList::eLIST_Today: {
      const auto& list = type == CList::eLIST_Yesterday ? ranks->yesterday.list : ranks->today.list;
      if (!within(list)) return false;
      entry = {list[idx].id, list[idx].picId, list[idx].nick, list[idx].score};
      return true;
    }
    // The luck ranking ends up here, but fillCell sends it to fillLuckRow before this function is
    // asked.
    default:
      return false;
  }
}

// With leftMiddle the position is the left edge and longer numbers grow to the right, which keeps
// them clear of the picture beside them: the gold crown sits at x 405 and its count starts at x
// 430. Otherwise the number is centred on the position.
engine::Node* number(int value, float scale, engine::Vec2 position, bool leftMiddle) {
  auto* label = engine::LabelAtlas::create(strFormat("%d", value), "digit_03.png", 47, 58, '0');
  label->setColor(kNumberColour);
  label->setScale(scale);
  label->setAnchorPoint(leftMiddle ? engine::Vec2{0, 0.5f} : engine::Vec2{0.5f, 0.5f});
  label->setPosition(position);
  return label;
}

engine::Node* picture(const char* file, engine::Vec2 position, float scale = 1) {
  auto* sprite = engine::Sprite::create(file);
  sprite->setPosition(position);
  sprite->setScale(scale);
  return sprite;
}

engine::LabelTTF* text(const std::string& value, float size, engine::Size box,
                       engine::TextAlign align, engine::Vec2 position) {
  auto* label = engine::LabelTTF::create(value, "Helvetica", size, box, align);
  label->setPosition(position);
  return label;
}

}  // namespace

CList* CList::create(engine::Size viewSize, engine::Vec2 position, engine::Size cellSize,
                     unsigned cellCount, eListType listType, int touchPriority) {
  return engine::createObject<CList>(viewSize, position, cellSize, cellCount, listType,
                                     touchPriority);
}

bool CList::init(engine::Size viewSize, engine::Vec2 position, engine::Size cellSize,
                 unsigned cellCount, eListType listType, int touchPriority) {
  if (!CBaseUI::init()) return false;
  // The cell size and count must be stored before reloadData below, since the table gets them back
  // through cellSizeForTable and numberOfCellsInTableView.
  viewSize_ = viewSize;
  position_ = position;
  cellSize_ = cellSize;
  cellCount_ = cellCount;
  listType_ = listType;
  touchPriority_ = touchPriority;
  table_ = engine::TableView::create(this, viewSize);
  if (!table_) return false;
  table_->setDirection(engine::ScrollView::Direction::Vertical);
  // Row 0 belongs at the top, because fillRankingRow treats index 0 as first place.
  table_->setVerticalFillOrder(engine::TableView::FillOrder::TopDown);
  table_->setDelegate(this);
  table_->setPosition(position);
  table_->setTouchPriority(touchPriority);
  addChild(table_);
  table_->reloadData();
  return true;
}

// The count may exceed the source list. With 10 rows and 7 entries, rows 7 to 9 of a ranking show
// the ranks 8 to 10 without an entry, while the luck ranking leaves such rows blank.
void CList::refreshCellNum(unsigned count) {
  cellCount_ = count;
  table_->reloadData();
}

engine::TableViewCell* CList::tableCellAtIndex(engine::TableView* table, unsigned idx) {
  // A dequeued cell still carries the children of the row it showed before, so fillCell has to
  // clear whatever it does not reuse.
  engine::TableViewCell* cell = table->dequeueCell();
  if (!cell) cell = engine::TableViewCell::create();
  fillCell(cell, idx);
  return cell;
}

void CList::fillCell(engine::TableViewCell* cell, unsigned idx) {
  if (listType_ == eLIST_Luck) {
    fillLuckRow(cell, idx);
    return;
  }
  // The background stays with the cell through recycling and is found again by its tag. Only what
  // lies on it is rebuilt for each row.
  engine::Node* background = cell->getChildByTag(kBackgroundTag);
  if (!background) {
    background = engine::Sprite::create("rank_list_Tips_tipsCell.png");
    background->setPosition(302, 53);
    cell->addChild(background, 0, kBackgroundTag);
  }
  // Drops the previous row's labels and its head button. Otherwise they would pile up, and the old
  // button would still open the previous player.
  background->removeAllChildren();
  fillRankingRow(background, idx);
}

void CList::fillRankingRow(engine::Node* background, unsigned idx) {
  static const char* const kTopPictures[] = {"top_list_gold.png", "top_list_sliver.png",
                                             "top_list_iron.png"};
  if (idx < 3) {
    background->addChild(picture(kTopPictures[idx], {50, 63}));
  } else {
    // The index counts from 0, so index 3 is rank 4, the first one written in digits. At half
    // scale a digit is 23.5 wide: rank 9 centred at 32 ends near x 44, and rank 10 centred at 17
    // ends near x 41, so moving two digits left keeps them off the head.
    const unsigned rank = idx + 1;
    auto* label = engine::LabelAtlas::create(strFormat("%u", rank), "digit_02.png", 47, 58, '0');
    label->setScale(0.5f);
    label->setAnchorPoint({0.5f, 0.5f});
    label->setPosition(rank >= 10 ? 17 : 32, 50);
    background->addChild(label);
  }

  RowEntry entry;
  // The rank is already drawn at this point, so a row without an entry still shows its place.
  if (!entryAt(listType_, idx, entry)) return;

  // Without a head sprite the row has no button to tap, but the nickname and numbers still follow.
  if (engine::Sprite* head = headSprite(entry.picId)) {
    head->setScale(0.6f);
    const int playerId = entry.playerId;
    const eListType type = listType_;
    // The button keeps what it needs by value: a cell may outlive its list while recycled.
    CCButton* button =
        getButton([type, playerId](engine::Ref*) { openPersonalInfo(type, playerId); }, "", "", "",
                  "", "", -128);
    // The button was made with empty picture names, so the head becomes its normal picture and
    // gives it its size. With no pressed picture set here, a press shows as shrinking.
    button->setImageForState(head, CCButton::kStateNormal);
    button->setIdx(playerId);
    button->setPosition(140, 65);
    background->addChild(button);
  }
  engine::LabelTTF* nick = text(entry.nick, 32, {200, 50}, engine::TextAlign::Left, {300, 55});
  nick->setColor(kNickColour);
  background->addChild(nick);

  switch (listType_) {
    case eLIST_Score:
    case eLIST_Yesterday:
    case eLIST_Today:
      background->addChild(number(entry.score, 0.5f, {400, 45}, false));
      break;
    case eLIST_Medal:
      background->addChild(picture("gold_crown.png", {405, 90}));
      background->addChild(number(entry.gold, 0.4f, {430, 87}, true));
      background->addChild(picture("silver_crown.png", {520, 90}));
      background->addChild(number(entry.silver, 0.4f, {545, 87}, true));
      background->addChild(picture("bronze_crown.png", {405, 45}));
      background->addChild(number(entry.bronze, 0.4f, {430, 42}, true));
      background->addChild(picture("luck_medal.png", {520, 45}, 0.5f));
      background->addChild(number(entry.luck, 0.4f, {545, 42}, true));
      break;
    case eLIST_Prestige: {
      CStringManager* strings = CStringManager::getInst();
      // Hands the node back so that it can be passed straight to addChild. It gives the texts the
      // same left edge anchor and colour that number() gives the figure below.
      auto leftMiddle = [](engine::Node* node) {
        node->setAnchorPoint({0, 0.5f});
        node->setColor(kNumberColour);
        return node;
      };
      background->addChild(leftMiddle(
          text(strings->getString("CHENGHAO"), 32, {200, 50}, engine::TextAlign::Left, {380, 80})));
      // The prestige figure selects a table row, whose name stands beside the first caption. The
      // figure itself stands beside the second.
      PrestigeRow band = LogicTableMgr::getInstance()->getPrestigeRow(entry.prestige);
      background->addChild(
          leftMiddle(text(band.name, 28, {300, 50}, engine::TextAlign::Left, {460, 77})));
      background->addChild(leftMiddle(
          text(strings->getString("WEIWANG"), 32, {200, 50}, engine::TextAlign::Left, {380, 40})));
      background->addChild(number(entry.prestige, 0.4f, {460, 45}, true));
      break;
    }
    default:
      break;
  }
}

void CList::fillLuckRow(engine::TableViewCell* cell, unsigned idx) {
  // Clearing comes before the range check, so a recycled cell that falls past the end turns blank
  // instead of keeping its old row.
  cell->removeAllChildren();
  const auto& rows = KLuckData::instance()->yesterdayLuckRank;
  // Like the other row kinds, a row past the end of its source shows no entry.
  if (idx >= rows.size()) return;
  const KYesterdayLuckData& row = rows[idx];
  auto* strip = engine::Sprite::create("itemBgV.png");
  strip->setPosition(320, 18.5f);
  cell->addChild(strip);
  // The labels are children of the strip, so this height and the x values below are in the strip's
  // own coordinates, not the cell's.
  const float middle = strip->getContentSize().height / 2;
  // The rank shown is the one stored in the record, not idx + 1 as in the other lists. The three
  // values pair by position with xs.
  const std::string values[] = {strFormat("%d", row.rank), row.nick.empty() ? "--" : row.nick,
                                strFormat("%d", row.coin)};
  const float xs[] = {25, 200, 340};
  for (int i = 0; i < 3; ++i) {
    auto* label = engine::LabelTTF::create(values[i], "Helvetica", 32);
    label->setAnchorPoint({0.5f, 0.5f});
    label->setPosition(xs[i], middle);
    strip->addChild(label);
  }
}

// Shows the ranking screen that belongs to the list first, then the player's information. The
// match boards use eLT_RankState and also record it in CLayerJumpBackData before the screen is
// shown; the other lists use eLT_Rank. Being static, it needs no living list, which the head
// buttons rely on.
void CList::openPersonalInfo(eListType type, int playerId) {
  CLayerManager* layers = CLayerManager::getInst();
  if (type == eLIST_Yesterday || type == eLIST_Today) {
    CLayerJumpBackData::instance()->layerId = eLT_RankState;
    layers->showUI(eLT_RankState, false);
  } else {
    layers->showUI(eLT_Rank, false);
  }
  openPersonalInfo(playerId);
}

void CList::openPersonalInfo(int accountId) {
  CCurrPerSonalData* person = CCurrPerSonalData::instance();
  // The account id has to be stored before showUI, since it is how the information screen learns
  // whom to show.
  person->person = strFormat("%d", accountId);
  // The marker tells the information screen, while it opens, that the text is an account id.
  person->queryById = -1;
  CLayerManager::getInst()->showUI(eLT_PersonalInfo, true);
  // The marker lasts only for the showUI call above, so later openings do not take their text for
  // an account id.
  person->queryById = 0;
}
