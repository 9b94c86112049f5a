// The week-reward task list (see CUI02_12_ListView.h).
#include "ui/rewards/CUI02_12_ListView.h"

#include <string>

#include "Public/CCButton.h"
#include "Public/CPromptBoxLayer.h"
#include "Public/CommonFunc.h"
#include "Public/GlobalSchedule.h"
#include "Public/UIHelpers.h"
#include "app/CStringManager.h"
#include "app/Platform.h"
#include "engine/ui/LabelAtlas.h"
#include "engine/ui/LabelTTF.h"
#include "engine/ui/Sprite.h"
#include "net/CNetDelegate.h"
#include "net/EconomyRecords.h"
#include "net/EventIds.h"
#include "net/MatchRecords.h"
#include "net/NetSettings.h"
#include "tables/LogicTableMgr.h"
#include "ui/online/CRankChallengeRewardGet.h"
#include "ui/rewards/CUI02_12.h"

namespace {

using Kind = CUI02_12_ListView::eRewardKind;
using Reward = CUI02_12_ListView::tagNextReward;

// Draws the week-reward tasks and carries their rewards from request to answer. The state lives in
// CTaskRewardData: per task, the progress in done and, in rewarded, the target of the last level
// received. fillRow() reads both, asks nextReward() for the level to show and picks the button.
// receive() and play() send requests, and handleEvents() updates the record or asks for a new list
// when the answers come. Task numbers start at 1, while rows and record entries start at 0.
constexpr engine::Color3B kTextColour{128, 63, 24};
constexpr int kVitalityFull = 4;  // above this the vitality reward cannot be taken
const int kEvents[] = {kEventTaskList, kEventTaskReward, kEventShareReward, kEventPraiseReward};

const char* text(const char* key) { return CStringManager::getInst()->getString(key); }

void prompt(const std::string& line) { CPromptBoxLayer::instance(line, {255, 255, 255}); }

// The next row of a table after level `r` when there is one, else the row of level `r`; a
// key of 0 means no row was found.
template <class Row>
Reward pick(const Row& next, const Row& same, int Row::*key, int Row::*amount, Kind kind) {
  // When level 7 is the last one, there is no next row, so the row of level 7 itself comes back.
  // Its target then equals the level received, which is how fillRow() knows that nothing is left
  // to take.
  const Row& row = (next.*key) != 0 ? next : same;
  return {row.*key, row.*amount, kind};
}

engine::LabelAtlas* digits(int value, float scale, engine::Vec2 anchor, engine::Vec2 at) {
  auto* label = engine::LabelAtlas::create(std::to_string(value), "digit_02.png", 47, 58, '0');
  label->setScale(scale);
  label->setAnchorPoint(anchor);
  label->setPosition(at);
  return label;
}

CTaskRewardData* tasks() { return CTaskRewardData::instance(); }

int countOf(const std::vector<CTaskRewardInfo>& list, int taskType) {
  // Task 1 is entry 0. A task type of 0 would wrap to a huge index, which the size check turns
  // into a count of 0, as it does for a list that is still too short.
  const auto index = static_cast<std::size_t>(taskType - 1);
  return index < list.size() ? list[index].count : 0;
}

}  // namespace

// Each case hands pick() the row after the received level and the row of that level from one
// table, with the members that serve as target and amount. Task 4, for example, takes its target
// from lines and its amount from coin. An unknown task type gives a target and an amount of 0.
CUI02_12_ListView::tagNextReward CUI02_12_ListView::nextReward(int taskType, int rewarded) {
  const LogicTableMgr* tables = LogicTableMgr::getInstance();
  // A negative level is raised to 0 before the cast, since -1 as an unsigned number would look
  // like a level beyond the end of the table.
  const auto r = static_cast<unsigned>(rewarded < 0 ? 0 : rewarded);
  switch (taskType) {
    case 1:
      return pick(tables->getNextDailyLoginRewardRow(r), tables->getDailyLoginRewardRow(r),
                  &DailyLoginRewardRow::days, &DailyLoginRewardRow::coin, Kind::Coins);
    case 2:
      return pick(tables->getNextBigWinnerRewardRow(r), tables->getBigWinnerRewardRow(r),
                  &BigWinnerRewardRow::count, &BigWinnerRewardRow::prestige, Kind::Prestige);
    case 3:
      return pick(tables->getNextCorpseFlowerRewardRow(r), tables->getCorpseFlowerRewardRow(r),
                  &CorpseFlowerRewardRow::num, &CorpseFlowerRewardRow::prestige, Kind::Prestige);
    case 4:
      return pick(tables->getNextLineRewardRow(r), tables->getLineRewardRow(r),
                  &LineRewardRow::lines, &LineRewardRow::coin, Kind::Coins);
    case 5:
      return pick(tables->getNextScoreRewardRow(r), tables->getScoreRewardRow(r),
                  &ScoreRewardRow::scores, &ScoreRewardRow::coin, Kind::Coins);
    case 6:
      return pick(tables->getNextStrengthenRewardRow(r), tables->getStrengthenRewardRow(r),
                  &StrengthenRewardRow::count, &StrengthenRewardRow::prestige, Kind::Prestige);
    case 7:
      return pick(tables->getNextDailyShareRewardRow(r), tables->getDailyShareRewardRow(r),
                  &DailyShareRewardRow::count, &DailyShareRewardRow::life, Kind::Vitality);
    case 8:
      return pick(tables->getNextPraiseRewardRow(r), tables->getPraiseRewardRow(r),
                  &PraiseRewardRow::count, &PraiseRewardRow::coin, Kind::Coins);
    default:
      return {};
  }
}

unsigned CUI02_12_ListView::rowCount() {
  const int channel = PlatformMgr::getInstance().getPlatform()->getChannelType();
  return channel == 2010001 || channel == 1010001 ? 8 : 6;
}

CUI02_12_ListView::~CUI02_12_ListView() {
  // Undoes the subscriptions of init() over the same array, so an event added to kEvents is
  // covered in both places.
  for (int event : kEvents) EventCenter::unsubscribe(event, this);
}

bool CUI02_12_ListView::init() {
  if (!engine::Layer::init()) return false;
  CRankChallengeRewardGet::freeInstance();
  for (int event : kEvents) EventCenter::subscribe(event, this);
  CTaskRewardData* record = CTaskRewardData::forceInstance();
  // Gives every task a zero entry in order, so that type 1 lands at index 0. The rows can then be
  // drawn before the server's answer, and the reward answer has an entry to write to.
  for (int type = 1; type <= kTaskCount; ++type) {
    record->done.push_back({type, 0});
    record->rewarded.push_back({type, 0});
  }
  table_ = engine::TableView::create(this, {540, 650});
  table_->setDirection(engine::ScrollView::Direction::Vertical);
  table_->setVerticalFillOrder(engine::TableView::FillOrder::TopDown);
  table_->setDelegate(this);
  addChild(table_);
  // Draws the rows from the zero entries first. The answer to the request below arrives as
  // kEventTaskList and redraws them with the real counts.
  table_->reloadData();
  CNetDelegate::getInst()->requestGetTaskRewardList();
  return true;
}

engine::TableViewCell* CUI02_12_ListView::rowAt(unsigned index) const {
  return table_->cellAtIndex(index);
}

engine::TableViewCell* CUI02_12_ListView::tableCellAtIndex(engine::TableView* table, unsigned idx) {
  engine::TableViewCell* cell = table->dequeueCell();
  if (cell == nullptr) cell = engine::TableViewCell::create();
  // A reused cell still holds the frame of the row it showed before, so it is emptied and built
  // anew.
  cell->removeAllChildren(true);
  auto* frame = engine::Sprite::create("week_reward_frame.png");
  frame->setPosition(270, 90);
  cell->addChild(frame, 0, kFrameTag);
  fillRow(frame, idx);
  return cell;
}

void CUI02_12_ListView::fillRow(engine::Node* frame, unsigned index) {
  const int task = static_cast<int>(index) + 1;
  const int progress = countOf(tasks()->done, task);
  const int level = countOf(tasks()->rewarded, task);
  // The level is the last target received, not a number of levels. With 5 received and table rows
  // for 5 and 10, next.target is 10.
  const tagNextReward next = nextReward(task, level);
  const engine::Size size = frame->getContentSize();

  if (auto* title = engine::Sprite::create(strFormat("week_reward_title_%02d.png", task))) {
    title->setPosition(size.width / 2, 160);
    frame->addChild(title, 1, kTitleTag);
  }
  // Task 3 reads the text JBJL_03 and puts the target where {0} stands.
  const std::string line = CommonFunc::replaceString(text(strFormat("JBJL_%02d", task).c_str()),
                                                     "{0}", std::to_string(next.target));
  auto* description = engine::LabelTTF::create(line, "Helvetica", 27);
  description->setAnchorPoint({0, 0.5f});
  description->setColor(kTextColour);
  description->enableStroke(kTextColour, 1);
  description->setPosition(110, 108);
  frame->addChild(description, 1, kTextTag);

  engine::Node* icon = nullptr;
  if (next.kind == eRewardKind::Prestige) {
    auto* word = engine::LabelTTF::create(text("PRESTIGE"), "Helvetica", 25);
    word->setColor({83, 31, 2});
    word->setPosition(135, 75);
    // Coins and vitality have a picture, while prestige is written as a word. If the picture fails
    // to load, the row goes without an icon.
    icon = word;
  } else if (auto* picture = engine::Sprite::create(
                 next.kind == eRewardKind::Coins ? "changeHead_jb.png" : "rankChallenge_x.png")) {
    picture->setScale(1.2f);
    picture->setPosition(115, 75);
    icon = picture;
  }
  if (icon != nullptr) frame->addChild(icon, 1, kIconTag);
  // The word is wider than the picture, so the amount after it starts further right.
  const float amountX = next.kind == eRewardKind::Prestige ? 170 : 135;
  frame->addChild(digits(next.amount, 0.5f, {0, 0.5f}, {amountX, 75}), 1, kAmountTag);
  // Anchored at its right edge, the progress grows leftwards, away from the slash at 200. The
  // target is anchored at its left edge and grows the other way, so longer numbers don't run into
  // the slash.
  frame->addChild(digits(progress, 0.5f, {1, 0.5f}, {190, 42}), 1, kProgressTag);
  if (auto* slash = engine::Sprite::create("week_reward_line.png")) {
    slash->setScale(0.5f);
    slash->setPosition(200, 42);
    frame->addChild(slash, 1);
  }
  frame->addChild(digits(next.target, 0.5f, {0, 0.5f}, {210, 42}), 1, kTargetTag);

  // The callback captures the task number by value, so it stays valid after this method returns.
  // The last picture is the disabled look, used once all levels are taken.
  CCButton* receiveButton = getButton([this, task](engine::Ref*) { receive(task); },
                                      "week_reward_get_normal.png", "week_reward_get_active.png",
                                      nullptr, "", "week_reward_get_disable.png", kTouchPriority);
  const char* playPictures[2] = {"week_reward_play_normal.png", "week_reward_play_active.png"};
  if (task == kShareTask) {
    playPictures[0] = "week_reward_share_normal.png";
    playPictures[1] = "week_reward_share_active.png";
  } else if (task == kPraiseTask) {
    playPictures[0] = "week_reward_praise_normal.png";
    playPictures[1] = "week_reward_praise_active.png";
  }
  CCButton* playButton = getButton([this, task](engine::Ref*) { play(task); }, playPictures[0],
                                   playPictures[1], nullptr, "", "", kTouchPriority);
  // Both buttons share one spot, which works because the code below leaves just one of them
  // visible.
  for (CCButton* button : {receiveButton, playButton}) {
    if (button == nullptr) continue;
    button->setPosition(428, 54);
    button->setIdx(task);
  }
  // The two buttons take turns, so if one could not be made the row gets neither.
  if (receiveButton == nullptr || playButton == nullptr) return;
  // With level 5 and target 10, a progress of 8 shows the play button and 10 shows the receive
  // button. With level 10 and target 10 nothing is left, and the receive button stands there
  // disabled. A target of 0, meaning no row was found, ends up there too.
  if (level < next.target) {
    // A level is left: the receive button once the progress has reached it, else the play one.
    receiveButton->setVisible(progress >= next.target);
    playButton->setVisible(progress < next.target);
  } else {
    receiveButton->setState(CCButton::kStateDisabled);
    playButton->setVisible(false);
  }
  frame->addChild(receiveButton, 2, kReceiveTag);
  frame->addChild(playButton, 2, kPlayTag);
}

void CUI02_12_ListView::receive(int taskType) {
  GlobalSchedule::refreshDt();
  pendingTask_ = taskType;
  // A vitality of 4 still lets the share reward through, while 5 stops here with a prompt and
  // sends no request.
  if (taskType == kShareTask && CRankChallengeData::instance()->vitality > kVitalityFull) {
    prompt(text("PRAISE_TIPS"));
    return;
  }
  // The level is kept because the answer event is read for a status alone. handleEvents() takes
  // the new received level and the prompt's amount from this copy.
  pendingReward_ = nextReward(taskType, countOf(tasks()->rewarded, taskType));
  CNetDelegate::getInst()->requestGetTaskReward(taskType, pendingReward_.target);
}

void CUI02_12_ListView::play(int taskType) {
  Platform* platform = PlatformMgr::getInstance().getPlatform();
  // Sharing and praising have a step of their own here. For the other tasks the player is just
  // taken back to the rank challenge.
  if (taskType == kShareTask) {
    platform->share(text("FB_SHARE1"), "", "");
    CNetDelegate::getInst()->requestSetShareReward();
  } else if (taskType == kPraiseTask) {
    platform->openURL(NetSettings::get().fanPageAddress, false);
    CNetDelegate::getInst()->requestSetPraiseReward();
  }
  CUI02_12::close();
}

void CUI02_12_ListView::handleEvents(int eventId, void* data) {
  // An event without data counts as status 0, which the reward case below treats as success.
  const int status = data != nullptr ? *static_cast<int*>(data) : 0;
  switch (eventId) {
    case kEventTaskList:
      // A share or praise answer has named one row, so just that row is refilled. Otherwise the
      // whole table is reloaded, as after the request in init().
      if (redrawRow_ >= 0) {
        table_->updateCellAtIndex(static_cast<unsigned>(redrawRow_));
      } else {
        table_->reloadData();
      }
      // The row choice holds for one list answer, and the next one redraws everything unless a row
      // is named again.
      redrawRow_ = -1;
      break;
    case kEventTaskReward: {
      // A refused reward, or an answer with no request pending, changes neither the record nor the
      // row.
      if (status != 0 || pendingTask_ == 0) break;
      // Clearing the pending task while reading it makes a repeated answer stop at the check above
      // instead of showing the prompt twice.
      const int task = std::exchange(pendingTask_, 0);
      // The reply handling has taken the server's balance after the reward into every copy.
      tasks()->rewarded[static_cast<std::size_t>(task - 1)].count = pendingReward_.target;
      table_->updateCellAtIndex(static_cast<unsigned>(task - 1));
      const char* key = pendingReward_.kind == eRewardKind::Coins      ? "HUODEJINBI"
                        : pendingReward_.kind == eRewardKind::Prestige ? "HUODEGONXUN"
                                                                       : "HUODETILI";
      prompt(CommonFunc::replaceString(text(key), "{0}", std::to_string(pendingReward_.amount)));
      break;
    }
    case kEventShareReward:
    case kEventPraiseReward:
      // These answers bring no new counts into the record here, so a fresh list is requested and
      // its row remembered: 6 for share, 7 for praise. It is set before the request so that the
      // list event finds it.
      redrawRow_ = eventId == kEventShareReward ? kShareTask - 1 : kPraiseTask - 1;
      CNetDelegate::getInst()->requestGetTaskRewardList();
      break;
    default:
      break;
  }
}
