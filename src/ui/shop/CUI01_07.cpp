// The strengthen screen (see CUI01_07.h).
#include "ui/shop/CUI01_07.h"

#include <algorithm>

#include "Game/CGameDataManager.h"
#include "Game/DataGameParamer.h"
#include "Game/DataGamingInfo.h"
#include "Game/DataMatchGameRecover.h"
#include "Game/DataStrengthen.h"
#include "Public/CPromptBoxLayer.h"
#include "Public/UIHelpers.h"
#include "app/CGameManager.h"
#include "app/CLayerManager.h"
#include "app/CSoundManager.h"
#include "app/CStringManager.h"
#include "engine/core/Actions.h"
#include "engine/core/Clock.h"
#include "engine/ui/LabelAtlas.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/Sprite.h"
#include "net/AccountRecords.h"
#include "net/CNetDelegate.h"
#include "net/MatchRecords.h"
#include "tables/LogicTableMgr.h"
#include "ui/shop/CNewToolsShow.h"
#include "ui/shop/ConsumeGuideLayer.h"

// Runs the screen before a game, where the player rolls three reels for a paid bonus and picks
// tools to carry. roll fixes the end types and starts the reels, rollDone stores each result and
// asks for the charge after the last one, and dispath takes the server's replies. start charges
// for the chosen tools first, and the game begins on that reply, or at once when nothing is owed.
// Costs not yet confirmed are only subtracted from the coins shown. This repeat price is a global,
// so it outlives the screen.
int g_roll_again_cost = 50;

namespace {

constexpr int kMenuTag = 98;
constexpr int kCoinLabelTag = 50;
constexpr int kToolMenuTag = 52;
// The repeat price climbs in steps of 5 up to this cap, both in roll and when recover works it out
// again.
constexpr int kMaxRollCost = 150;
// The third time must stay the longest: rollDone takes the stop of reel 2 as the end of the whole
// roll.
constexpr float kReelSeconds[3] = {1.5f, 2.5f, 3.5f};
constexpr float kReelAt[3][2] = {{186, 405}, {328, 405}, {467, 405}};

CGameDataManager* data() { return CGameDataManager::getInst(); }
int gameKind() { return TempGameResultData::instance()->gameMode; }
int matchId() { return data()->getDataMatchGameInfo()->matchId; }
void prompt(const char* key) {
  CPromptBoxLayer::instance(CStringManager::getInst()->getString(key), {255, 255, 255});
}
// Gives -1 for a sender that is not a node, null included.
int tagOf(engine::Ref* sender) {
  auto* node = dynamic_cast<engine::Node*>(sender);
  return node != nullptr ? node->getTag() : -1;
}

}  // namespace

// --- the reel -----------------------------------------------------------------------------------

bool CRollSprite::init(Stopped stopped) {
  if (!engine::Node::init()) return false;
  stopped_ = std::move(stopped);
  // The generator is shared by the reels. In this class it only picks the pictures that pass by,
  // since the end type is handed to roll.
  srand48(static_cast<long>(engine::Clock::now()));
  auto* frame = engine::Sprite::create("strengthen_bg1.png");
  addChild(frame, 0);
  show(1);
  return true;
}

void CRollSprite::show(int type) {
  if (picture_ != nullptr) picture_->removeFromParent();
  picture_ = getSprite(strFormat("strengthen_%02d.png", type), "strengthen.plist");
  // Set before the null check, so getShownType reports the right type even when its picture cannot
  // be loaded.
  shown_ = type;
  if (picture_ == nullptr) return;
  picture_->setScale(0.7f);
  addChild(picture_, 1);
}

void CRollSprite::roll(float duration, int endType) {
  total_ = 0;
  duration_ = duration;
  endType_ = endType;
  rolling_ = true;
  // The remainder is 0 to 13, so the picture is one of types 1 to 14.
  show(static_cast<int>(lrand48() % 14) + 1);
  advance();
}

void CRollSprite::advance() {
  // One cell every step until the duration has passed; the last cell shown is the end type.
  schedule(
      [this](float) {
        // The end type appears on the tick whose step passes the duration, and the next tick stops
        // the reel. With a kStep of 0.5 and a duration of 1.5, the ticks at 0, 0.5 and 1.0 show
        // random types, the one at 1.5 shows the end type and the one at 2.0 stops.
        if (total_ > duration_) {
          unschedule("roll");
          rolling_ = false;
          if (stopped_) stopped_(getTag());
          return;
        }
        show(duration_ < total_ + kStep ? endType_ : static_cast<int>(lrand48() % 14) + 1);
        total_ += kStep;
      },
      "roll", kStep);
}

// Reports a stop at once, without rolling, so a restored type goes through the same callback as a
// rolled one.
void CRollSprite::showType(int type) {
  show(type);
  if (stopped_) stopped_(getTag());
}

// --- the screen ---------------------------------------------------------------------------------

int CUI01_07::propTypeOfTool(int id) {
  // Tool ids and prop types are separate numberings: the ten ids map to 2 to 11, each used once
  // but not in order. The callers here use the result without testing for -1, so a new tool id
  // needs its own case.
  switch (id) {
    case 1:
      return 2;
    case 2:
      return 3;
    case 3:
      return 4;
    case 4:
      return 7;
    case 5:
      return 6;
    case 6:
      return 5;
    case 7:
      return 8;
    case 8:
      return 11;
    case 9:
      return 10;
    case 100:
      return 9;
    default:
      return -1;
  }
}

int CUI01_07::iconOfTool(int id) {
  // From id 3 on the icon number is the prop type plus one, but ids 1 and 2 have the prop type
  // minus one, so neither table can be replaced by a fixed offset from the other.
  switch (id) {
    case 1:
      return 1;
    case 2:
      return 2;
    case 3:
      return 5;
    case 4:
      return 8;
    case 5:
      return 7;
    case 6:
      return 6;
    case 7:
      return 9;
    case 8:
      return 12;
    case 9:
      return 11;
    case 100:
      return 10;
    default:
      return -1;
  }
}

// Returns the shared record itself and not a copy: when startGame clears it, the next init finds
// it empty and asks the server again.
std::vector<CTotalToolsInfo>& CUI01_07::toolList() {
  return gameKind() == 0 ? CTotalToolsData1::instance()->list : CTotalToolsData::instance()->list;
}

bool CUI01_07::init() {
  if (!CBaseUI::init()) return false;
  auto* background = engine::Sprite::create("qh_bg.png");
  background->setPosition(320, 480);
  addChild(background, 0);
  auto* frame = engine::Sprite::create("gh_djdb.png");
  frame->setPosition(328, 408);
  addChild(frame, 1);
  for (int i = 0; i < 3; ++i) {
    CRollSprite* reel = CRollSprite::create([this](int tag) { rollDone(tag); });
    reel->setPosition(kReelAt[i][0], kReelAt[i][1]);
    // The tag is the reel's index, and rollDone uses it as the bonus slot too.
    addChild(reel, 2, i);
    reels_[static_cast<std::size_t>(i)] = reel;
  }
  engine::Menu* menu = engine::Menu::create(
      {menuItemImage("ui01_07_btn_01_n.png", "ui01_07_btn_01_s.png", 520, 50, kStartTag, false),
       menuItemImage("ui01_07_btn_03_n.png", "ui01_07_btn_03_n.png", 327, 153, kRollTag, false),
       menuItemImage("game_list_back1.png", "game_list_back2.png", 51, 911, kBackTag, false)});
  menu->setPosition(0, 0);
  addChild(menu, 3, kMenuTag);
  setMainMenu(menu);
  auto* price = engine::LabelAtlas::create("100", "digit_03.png", 47, 58, '0');
  price->setScale(0.45f);
  price->setAnchorPoint({0, 0.5f});
  price->setPosition(175, 150);
  addChild(price, 3, kPriceLabelTag);
  auto* coins = engine::LabelAtlas::create("0", "digit_03.png", 47, 58, '0');
  coins->setScale(0.35f);
  coins->setPosition(480, 915);
  addChild(coins, 3, kCoinLabelTag);
  // Clears the bonus of an earlier game before recover may bring one back. recover needs the reels
  // to exist, and refreshCoins comes after it because the price depends on the restored roll
  // count.
  data()->getDataStrengthen()->reset();
  recover();
  refreshCoins();
  CNetDelegate* net = CNetDelegate::getInst();
  net->inquiryPrice(kMsgRollCharged, false);
  // The open states are requested only once a tool list is there: directly when one is still held,
  // otherwise when the reply with the list reaches dispath.
  if (toolList().empty()) {
    net->requestTotalTools();
  } else {
    net->requestHasOpenTools();
  }
  net->requestIsFirstRank();
  return true;
}

void CUI01_07::recover() {
  DataMatchGameRecover* store = data()->getDataMatchGameRecover();
  const DataMatchGameRecover::tagRecoverUnit unit = store->getRecoverUnit(matchId());
  // With nothing stored for this match, or a game already started from it, there is no roll to
  // bring back and the repeat price starts over.
  if (store->units.count(matchId()) == 0 || unit.gameStarted == 1) {
    g_roll_again_cost = 50;
    return;
  }
  // Restoring copies the stored game records too; only the rolled types are wanted here.
  const DataGamingInfo game = *data()->getDataGamingInfo();
  store->recover(matchId());
  *data()->getDataGamingInfo() = game;
  rollCount_ = unit.rollCount;
  // Gives the price that roll would have reached step by step: 50 after one paid roll, 55 after
  // two, and 150 from the twenty-first on.
  if (rollCount_ > 0) g_roll_again_cost = std::min(5 * rollCount_ + 45, kMaxRollCost);
  // Every rolled type is shown again, 14 included; an empty slot (15) stays as it is. The rolls
  // were paid for already, so nothing here is charged.
  displayOnly_ = true;
  DataStrengthen* strengthen = data()->getDataStrengthen();
  // showType calls rollDone before it returns, which is why a flag set around the loop is enough.
  // rollDone writes the same type back to its slot and, at slot 2, shows the grade.
  for (int slot = 0; slot < DataStrengthen::kSlotCount; ++slot) {
    const int type = strengthen->getStrengthenId(slot);
    if (type >= eST_Item01 && type <= eST_Item14)
      reels_[static_cast<std::size_t>(slot)]->showType(type);
  }
  displayOnly_ = false;
}

// The server's price wins once it is known; 0 means it has not answered. Until then the first roll
// has its own price and later ones use the running repeat price.
int CUI01_07::getRollPrice() const {
  if (serverRollPrice_ > 0) return serverRollPrice_;
  return rollCount_ == 0 ? kFirstRollPrice : g_roll_again_cost;
}

// The match balance less the roll awaiting its charge and the chosen tools: 500 coins with a
// pending 50 and tools for 120 show 330. The result can be negative; refreshCoins shows that as 0,
// while the price checks use the real value.
int CUI01_07::getShownCoins() const {
  return data()->getDataMatchGameInfo()->coins - pendingCost_ - toolSum_;
}

void CUI01_07::refreshCoins() {
  if (auto* label = dynamic_cast<engine::LabelAtlas*>(getChildByTag(kCoinLabelTag))) {
    label->setString(std::to_string(std::max(0, getShownCoins())));
  }
  if (auto* label = dynamic_cast<engine::LabelAtlas*>(getChildByTag(kPriceLabelTag))) {
    label->setString(std::to_string(getRollPrice()));
  }
}

// Control is given up while the shop is open and comes back with kMsgShopClosed in dispath.
void CUI01_07::coinsLack() {
  lostControll();
  CLayerManager::getInst()->showUI(eLT_CoinsShop, true, 101, this);
}

void CUI01_07::roll() {
  if (rolling_) return;
  gradeCount_ = 0;
  // Read before the repeat price is raised below, so this roll is charged at the price the player
  // saw.
  const int price = getRollPrice();
  if (getShownCoins() < price) {
    coinsLack();
    return;
  }
  DataStrengthen* strengthen = data()->getDataStrengthen();
  strengthen->reset();
  static constexpr int kScripted[2][3] = {{1, 5, 9}, {2, 14, 4}};
  // While firstPlay is 0 the results are fixed: the first row until scriptedStage_ exceeds 1, the
  // second row from then on. The stage is raised after the loop so that one roll takes all three
  // ends from the same row.
  const bool scripted = CBIsFirstRankData::instance()->firstPlay == 0;
  rolling_ = true;
  stoppedReels_ = 0;
  for (int i = 0; i < 3; ++i) {
    // The result is settled before the reels move; the animation only leads up to it.
    const int end = scripted ? kScripted[scriptedStage_ > 1 ? 1 : 0][i]
                             : data()->getDataGameParamer()->getStrengthen();
    reels_[static_cast<std::size_t>(i)]->roll(kReelSeconds[i], end);
  }
  if (scripted) ++scriptedStage_;
  pendingCost_ = price;
  // The first roll leaves the repeat price alone, as its successor is the first to pay it. After
  // that 145 still becomes 150, and 150 stays.
  if (rollCount_ > 0 && g_roll_again_cost <= kMaxRollCost - 1) g_roll_again_cost += 5;
  // Start stays hidden until the last reel stops, when rollDone shows it again.
  if (engine::Node* menu = getChildByTag(kMenuTag)) {
    if (engine::Node* start = menu->getChildByTag(kStartTag)) start->setVisible(false);
  }
  refreshCoins();
}

void CUI01_07::rollDone(int tag) {
  if (tag < 0 || tag > 2) return;
  const int type = reels_[static_cast<std::size_t>(tag)]->getShownType();
  data()->getDataStrengthen()->strengthen(tag, static_cast<eStrengthenType>(type));
  // Counts the reels that stopped on a level 2 type; showGrade turns the count into the rank.
  if (LogicTableMgr::getInstance()->getStrengthenRow(type).level == 2) ++gradeCount_;
  if (tag != 2) return;
  if (!displayOnly_) {
    // The charge is requested only after the last reel has stopped. pendingCost_ keeps the amount
    // off the shown coins until the reply arrives.
    CNetDelegate::getInst()->costCoinReq(1001, pendingCost_);
  }
  rolling_ = false;
  if (engine::Node* menu = getChildByTag(kMenuTag)) {
    if (engine::Node* start = menu->getChildByTag(kStartTag)) start->setVisible(true);
  }
  showGrade();
}

void CUI01_07::showGrade() {
  static constexpr const char* kGrades[4] = {"toolrank_c.png", "toolrank_b.png", "toolrank_a.png",
                                             "toolrank_s.png"};
  if (getChildByTag(kGradeTag) != nullptr) removeChildByTag(kGradeTag);
  // The count picks the picture: 0 is c, 1 is b, 2 is a and 3 is s. The clamp keeps the index
  // inside the table.
  auto* grade = engine::Sprite::create(kGrades[std::clamp(gradeCount_, 0, 3)]);
  grade->setPosition(525, 530);
  addChild(grade, 100, kGradeTag);
  if (guide_ != nullptr) guide_->gradeShown();
}

// Makes the guide in modes 1, 3 and 4 while firstPlay is 0. The first-play reply and the tools can
// arrive in either order, so the later one starts the guide: here when the tools are already
// shown, otherwise in showNewTools. If the new-tools window is open, the guide waits for
// kMsgRunGuide.
void CUI01_07::createGuide() {
  const int kind = gameKind();
  if (guide_ != nullptr || (kind != 1 && kind != 3 && kind != 4)) return;
  if (CBIsFirstRankData::instance()->firstPlay != 0) return;
  // A child of the screen, so that it can never outlive it.
  guide_ = ConsumeGuideLayer::create([this] { guide_ = nullptr; });
  if (guide_ == nullptr) return;
  addChild(guide_, ConsumeGuideLayer::kZOrder, kGuideTag);
  // The tools arrived first: nothing else will run the guide.
  if (toolsShown_ && getChildByTag(kNewToolsTag) == nullptr) guide_->run();
}

void CUI01_07::showNewTools() {
  std::vector<int> opened;
  for (const Tool& tool : tools_) {
    if (tool.state == 1) opened.push_back(tool.info.id);
  }
  if (getChildByTag(kNewToolsTag) != nullptr) return;
  // With nothing new to announce no window will open, so the guide is started from here.
  if (opened.empty()) {
    if (guide_ != nullptr) guide_->run();
    return;
  }
  if (CNewToolsShow* show = CNewToolsShow::create(std::move(opened))) {
    addChild(show, CNewToolsShow::kZOrder, kNewToolsTag);
  }
}

void CUI01_07::prepareTools() {
  const CHasOpenToolsData* open = CHasOpenToolsData::instance();
  tools_.clear();
  for (const CTotalToolsInfo& info : toolList()) {
    Tool tool;
    tool.info = info;
    for (const CHasOpenToolsInfo& entry : open->list) {
      // States are stored one higher than the server sends them: 0 becomes 1, a tool to announce
      // as new, and 2 becomes 3, a locked one. A tool without an entry keeps the default of Tool.
      if (entry.id == info.id) tool.state = entry.state + 1;
    }
    tools_.push_back(tool);
  }
  std::vector<int> openTypes;
  for (const Tool& tool : tools_) {
    if (tool.state != 3) openTypes.push_back(propTypeOfTool(tool.info.id));
  }
  DataGameParamer* parameters = data()->getDataGameParamer();
  parameters->setFreePropVec(openTypes);
  // A free tool is drawn only when at least one tool is unlocked.
  if (!openTypes.empty()) {
    const int freeType = parameters->getFree();
    for (Tool& tool : tools_) {
      if (tool.state != 3 && propTypeOfTool(tool.info.id) == freeType) {
        tool.free = true;
        tool.selected = CBIsFirstRankData::instance()->firstPlay == 1;
        // After the swap the reference names the tool that used to be in front, so the flags are
        // set before it and the loop ends right after it.
        std::swap(tool, tools_.front());
        break;
      }
    }
  }
  // Sorts the tools between the first and the last by pass level, so 30, 10, 20 becomes 10, 20,
  // 30, and leaves the free tool in front. With fewer than two tools the range would run
  // backwards, hence the size check.
  if (tools_.size() >= 3) {
    std::stable_sort(tools_.begin() + 1, tools_.end() - 1, [](const Tool& a, const Tool& b) {
      return a.info.passLevel < b.info.passLevel;
    });
    auto locked =
        std::find_if(tools_.begin(), tools_.end(), [](const Tool& t) { return t.state == 3; });
    // Moves the last tool to just before the first locked one: A, B, L1, L2, X becomes A, B, X,
    // L1, L2. If the first locked tool is itself last, nothing moves.
    if (locked != tools_.end()) std::rotate(locked, tools_.end() - 1, tools_.end());
  }
  // Matches the new list, where only the free tool can start out selected and it costs nothing.
  toolSum_ = 0;
  buildToolCells();
  toolsShown_ = true;
  showNewTools();
}

void CUI01_07::buildToolCells() {
  if (getChildByTag(kToolMenuTag) != nullptr) removeChildByTag(kToolMenuTag);
  std::vector<engine::MenuItem*> cells;
  // The cell's tag carries its index in tools_, which menuCallBack turns back into a choice.
  // Centres are 125 apart, so the first three are at x 142, 267 and 392.
  for (std::size_t i = 0; i < tools_.size(); ++i) {
    const Tool& tool = tools_[i];
    const char* back = tool.free         ? "tools_bg4.png"
                       : tool.state == 3 ? "tools_bg2.png"
                                         : "tools_bg3.png";
    // Cells of 125 x 160 in a row whose bottom-left corner is (80, 628).
    engine::MenuItem* cell = menuItemImage(back, back, 142 + 125.0f * static_cast<float>(i), 708,
                                           kToolTag + static_cast<int>(i), false);
    if (tool.selected) {
      auto* check = engine::Sprite::create("gh_dg.png");
      check->setPosition(95, 62);
      cell->addChild(check, 2);
    }
    cells.push_back(cell);
  }
  engine::Menu* menu = engine::Menu::createWithArray(cells);
  menu->setPosition(0, 0);
  addChild(menu, 3, kToolMenuTag);
}

void CUI01_07::chooseTool(int index) {
  if (index < 0 || index >= static_cast<int>(tools_.size())) return;
  Tool& tool = tools_[static_cast<std::size_t>(index)];
  if (tool.state == 3) return;
  const int chosen = static_cast<int>(
      std::count_if(tools_.begin(), tools_.end(), [](const Tool& t) { return t.selected; }));
  // The limit applies only to adding, so a chosen tool can still be dropped when it is reached. A
  // selected free tool counts towards it.
  if (!tool.selected && chosen >= kMaxTools) {
    prompt("TIPS_ZNX3G");
    return;
  }
  const int price = tool.free ? 0 : tool.info.coin;
  const int change = tool.selected ? -price : price;
  // The shown coins already exclude the tools chosen so far, so only the new price is tested: 100
  // left and a price of 120 gives -20 and opens the shop, with the selection unchanged.
  if (!tool.selected && getShownCoins() - change < 0) {
    coinsLack();
    return;
  }
  tool.selected = !tool.selected;
  toolSum_ += change;
  refreshCoins();
  buildToolCells();
}

void CUI01_07::start() {
  if (rolling_) return;
  // The game does not start here when tools must be paid for; it waits for kMsgToolsCharged. A
  // refused charge keeps the selection, so start can be pressed again.
  if (toolSum_ > 0) {
    CNetDelegate::getInst()->costCoinReq(1004, toolSum_);
    return;
  }
  // Nothing to pay: the balances stay as the server last reported them.
  DataMatchGameRecover* store = data()->getDataMatchGameRecover();
  store->restore(matchId(), 1, -1);
  startGame();
}

void CUI01_07::startGame() {
  std::vector<int> carried;
  for (const Tool& tool : tools_) {
    if (tool.selected) carried.push_back(propTypeOfTool(tool.info.id));
  }
  data()->getDataGameParamer()->setCarryPropVec(carried, static_cast<unsigned>(carried.size()));
  data()->getDataGameStartInfo()->startMode = eSM_MatchBoard;
  toolList().clear();
  CGameManager::getInst()->msgStartGame();
}

// Replies are stored in shared records before they are read here, and the message type tells which
// one to read. Only kMsgFirstPlaySet uses the payload.
void CUI01_07::dispath(int type, void* payload) {
  switch (type) {
    case kMsgTotalTools:
      CNetDelegate::getInst()->requestHasOpenTools();
      break;
    case kMsgOpenTools: {
      // Follows the same mode choice as toolList. The tools are built only when both the list and
      // the open states arrived with status 0.
      const int listStatus = gameKind() == 0 ? CTotalToolsData1::instance()->status
                                             : CTotalToolsData::instance()->status;
      if (listStatus == 0 && CHasOpenToolsData::instance()->status == 0) prepareTools();
      break;
    }
    case kMsgRollCharged: {
      const CCostCoinData* reply = CCostCoinData::instance();
      if (reply->status == 0) {
        CAccountData::instance()->coin = reply->coin;
        data()->getDataMatchGameInfo()->coins = reply->coin;
        // Only paid rolls are counted and saved, and recover later works out the price from this
        // number.
        ++rollCount_;
        data()->getDataMatchGameRecover()->restore(matchId(), 0, rollCount_);
      } else {
        // Not paid, so not given: the rolled bonus is taken back and nothing is saved.
        data()->getDataStrengthen()->reset();
        gradeCount_ = 0;
        prompt("TIPS_KFSB");
      }
      // Cleared on success too, because the new balance already includes the charge: 500 less a
      // pending 50 shows 450, and a reported 450 with nothing pending still shows 450.
      pendingCost_ = 0;
      // The next price is the server's again; until it answers, the screen's own count.
      serverRollPrice_ = 0;
      CNetDelegate::getInst()->inquiryPrice(kMsgRollCharged, false);
      refreshCoins();
      break;
    }
    case kMsgPrices: {
      const CGoodsPriceData* prices = CGoodsPriceData::instance();
      if (prices->status != 0) break;
      for (const CGoodsPriceInfo& entry : prices->list) {
        if (entry.transCode == kMsgRollCharged && entry.pays > 0) serverRollPrice_ = entry.pays;
      }
      refreshCoins();
      break;
    }
    case kMsgToolsCharged: {
      const CCostCoinData* reply = CCostCoinData::instance();
      if (reply->status != 0) {
        prompt("TIPS_KFSB");
        break;
      }
      CAccountData::instance()->coin = reply->coin;
      data()->getDataMatchGameInfo()->coins = reply->coin;
      // The reported balance already has the tools taken off, so keeping the sum would subtract
      // them twice.
      toolSum_ = 0;
      startGame();
      break;
    }
    case kMsgFirstPlaySet:
      if (payload != nullptr && *static_cast<int*>(payload) == 0) {
        data()->getDataMatchGameInfo()->coins += kFirstPlayGift;
        refreshCoins();
      }
      break;
    case kMsgFirstPlay:
      createGuide();
      break;
    case kMsgRunGuide:
      if (guide_ != nullptr) guide_->run();
      break;
    case kMsgShopClosed:
      refreshCoins();
      onControll();
      break;
    default:
      break;
  }
}

void CUI01_07::backCall(engine::Ref*) {
  for (Tool& tool : tools_) tool.selected = tool.free;
  const int kind = gameKind();
  CLayerManager* layers = CLayerManager::getInst();
  layers->showUI(kind == 0   ? eLT_MatchRounds
                 : kind == 2 ? eLT_RewardOrder
                             : eLT_RankChallenge,
                 true);
  layers->showUI(eLT_Tools, false);
}

// Serves the fixed buttons and the tool cells alike. Tags from kToolTag up are cells, kToolTag + 2
// being index 2, so the button tags must stay below it.
void CUI01_07::menuCallBack(engine::Ref* sender) {
  if (!isControllable()) return;
  const int tag = tagOf(sender);
  CSoundManager::getInst()->playSound(CSoundManager::eST_Button);
  if (tag >= kToolTag) {
    chooseTool(tag - kToolTag);
    return;
  }
  switch (tag) {
    case kRollTag:
      roll();
      break;
    case kStartTag:
      start();
      break;
    case kBackTag:
      backCall(sender);
      break;
    default:
      break;
  }
}
