// The match screen (see CUI01_06.h).
#include "ui/online/CUI01_06.h"

#include "Game/CGameDataManager.h"
#include "Public/CCButton.h"
#include "Public/CList.h"
#include "Public/UIHelpers.h"
#include "app/CLayerManager.h"
#include "engine/core/Log.h"
#include "engine/ui/LabelTTF.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/Sprite.h"
#include "net/AccountRecords.h"
#include "ui/game/GameUiHelpers.h"
#include "ui/online/COnlineFrame.h"
#include "ui/online/OnlineUiHelpers.h"

namespace {

// Draws one match from two shared records: the context in TempGameResultData and the result list
// in CMatchResultData. Both must be filled before init, which reads them once: buildStatic lays
// out the frame and menu, then buildDynamic sorts the results into rounds and either shows a
// single message or goes on to showRounds and, for a finished match, showVerdict. After that only
// the mail badge changes, through dispath. The start button leads to tool selection or back to the
// lobby, depending on the context's source.
constexpr int kStatusNoResults = 9;
// One height per round, and the last one for the totals, which are tagged as round 4.
constexpr float kRowY[4] = {478, 418, 358, 300};
constexpr const char* kMarkers[3] = {"game_score_1_brown.png", "game_score_2_brown.png",
                                     "game_score_3_brown.png"};

CLayerManager* layers() { return CLayerManager::getInst(); }
TempGameResultData* context() { return TempGameResultData::instance(); }
bool isCreator() { return context()->listType == 0; }

}  // namespace

// --- the rounds ---------------------------------------------------------------------------------

tagMatchRounds tagMatchRounds::place(const std::vector<CMatchResultInfo>& results,
                                     const std::string& ownNick) {
  tagMatchRounds placed;
  for (const CMatchResultInfo& result : results) {
    // The range is checked before round − 1 becomes an index into three elements; a round of 0
    // would otherwise wrap to a huge std::size_t.
    if (result.round < 1 || result.round > 3) {
      engine::log("Match %d: a result for round %d is dropped\n", result.matchId, result.round);
      ++placed.dropped;
      continue;
    }
    Round& round = placed.rounds[static_cast<std::size_t>(result.round - 1)];
    // Any nickname other than the player's own counts as the opponent. A result for round 2 under
    // ownNick lands in rounds[1].mine.
    Side& side = result.nick == ownNick ? round.mine : round.theirs;
    // The first result for a side stays. With 120 and then 90 for the same player and round, 120
    // is kept and dropped grows by one.
    if (side.played) {
      engine::log("Match %d: a second result of round %d is dropped\n", result.matchId,
                  result.round);
      ++placed.dropped;
      continue;
    }
    side = {true, result.score};
  }
  return placed;
}

int tagMatchRounds::total(bool mine) const {
  int sum = 0;
  // A side that has not played holds score 0, so 120 and 80 with the third round open add up to
  // 200.
  for (const Round& round : rounds) sum += (mine ? round.mine : round.theirs).score;
  return sum;
}

int CUI01_06::winnerCode() {
  const int fromResults = CMatchResultData::instance()->winner;
  // A code of 0 stands for no verdict, so the list entry's code is used just when the results
  // bring none; the answer can still be 0.
  return fromResults != 0 ? fromResults : context()->winnerCode;
}

bool CUI01_06::playerWon(int listType, int winner) {
  // 1 and 2 are the creator's wins (by score, by the invitee giving up); 3 and 4 the invitee's.
  if (listType == 0) return winner == 1 || winner == 2;
  // With winner 4, side 1 gets true and side 0 gets false. A winner of 0 is false for both sides,
  // so false alone does not mean that the player lost.
  if (listType == 1) return winner == 3 || winner == 4;
  return false;
}

// --- building -----------------------------------------------------------------------------------

bool CUI01_06::init() {
  if (!CBaseUI::init()) return false;
  buildStatic();
  buildDynamic();
  return true;
}

void CUI01_06::show(bool flag) {
  // Removal waits for removeAtNextFrame because the hide can come from this screen's own menu
  // handlers, which must be able to finish.
  CBaseUI::show(flag);
  // Built afresh from the context and the results each time it is shown.
  if (!flag) removeAtNextFrame(this);
}

void CUI01_06::buildStatic() {
  for (const char* file : {"msg_bg.png", "game_score_bg.png"}) {
    auto* background = engine::Sprite::create(file);
    background->setPosition(320, 480);
    addChild(background, 0);
  }
  auto* title = engine::Sprite::create("game_score_title.png");
  title->setPosition(320, 842);
  addChild(title, 1);
  // startRound tests the same two sources to choose what the button does. Both pictures carry
  // kStartTag, so the two conditions must change together.
  const bool starts = context()->source == 0 || context()->source == 3;
  engine::Menu* menu = engine::Menu::create(
      {menuItemImage("game_list_back1.png", "game_list_back2.png", 48, 911, kBackTag, false),
       menuItemImage("game_score_mail1.png", "game_score_mail2.png", 555, 916, kMailTag, false),
       starts ? menuItemImage("game_score_start1.png", "game_score_start2.png", 325, 183, kStartTag,
                              false)
              : menuItemImage("game_score_wc1.png", "game_score_wc2.png", 325, 183, kStartTag,
                              false)});
  menu->setPosition(0, 0);
  addChild(menu, 3, kMenuTag);
  setMainMenu(menu);
  const CAccountData* account = CAccountData::instance();
  const struct {
    std::string nick;
    float x;
  } names[] = {{account->nick, 173}, {context()->opponentNick, 470}};
  for (const auto& name : names) {
    auto* label = engine::LabelTTF::create(name.nick, "Helvetica", 32);
    label->setPosition(name.x, 556);
    addChild(label, 2);
  }
}

void CUI01_06::buildDynamic() {
  TempGameResultData* match = context();
  // A match in round 4 is never treated as abandoned, whatever its state; it gets the verdict
  // instead.
  abandoned_ = match->round != 4 && match->matchState == 4;
  const int self = CAccountData::instance()->acctId;
  // The id is held as text; atoi gives 0 when it does not start with a number. The handlers below
  // capture both ids by value, so they do not depend on the context later.
  const int opponent = std::atoi(match->opponentId.c_str());
  CCButton* ownHead = headButton(CAccountData::instance()->picId, 1,
                                 [self](engine::Ref*) { CList::openPersonalInfo(self); });
  ownHead->setPosition(160, 682);
  addChild(ownHead, 2);
  CCButton* theirHead = headButton(match->opponentPicId, 1,
                                   [opponent](engine::Ref*) { CList::openPersonalInfo(opponent); });
  theirHead->setPosition(483, 682);
  addChild(theirHead, 2);
  // Set before the early return below, so the game data has the match id even when no round is
  // shown.
  CGameDataManager::getInst()->getDataMatchGameInfo()->matchId = match->matchId;

  roundsNode_ = engine::Node::create();
  addChild(roundsNode_, 2, kRoundsTag);
  const CMatchResultData* results = CMatchResultData::instance();
  rounds_ = tagMatchRounds::place(results->list, CAccountData::instance()->nick);
  // True for an empty list as well, since 0 equals 0. With two results of which one was dropped, 1
  // differs from 2 and the rounds are drawn.
  const bool nothingPlaced = rounds_.dropped == static_cast<int>(results->list.size());
  // A failed reply blocks the rounds only in state 0; in other states whatever could be placed is
  // still shown. This branch returns early, so neither totals nor a verdict appear with it.
  if ((results->status != 0 && match->matchState == 0) || nothingPlaced) {
    // For a match in state 0, the no-results status is an ordinary case: it is the player's turn
    // in round 1, so the turn text is shown in place of an error prompt.
    if (results->status == kStatusNoResults && match->matchState == 0) {
      addText(onlineText("LUNDAONL"), 175, kRowY[0], rowTag(1, 0));
    } else if (!abandoned_) {
      promptKey("TIPS_SHUJYC");
    } else {
      const bool won = playerWon(match->listType, winnerCode());
      addText(onlineText(won ? "NIYINGL" : "NISHUL"), 175, kRowY[0], rowTag(1, 0));
    }
    return;
  }
  showRounds();
}

void CUI01_06::addText(const std::string& text, float x, float y, int tag) {
  auto* label = engine::LabelTTF::create(text, "Helvetica", 30);
  label->setPosition(x, y);
  roundsNode_->addChild(label, 1, tag);
}

void CUI01_06::showRounds() {
  const TempGameResultData* match = context();
  const char* waiting = abandoned_ ? "FQBS" : "LUNDAODF";
  bool earlierComplete = true;
  for (int r = 1; r <= 3; ++r) {
    const tagMatchRounds::Round& round = rounds_.rounds[static_cast<std::size_t>(r - 1)];
    const float y = kRowY[r - 1];
    // Both scores are revealed only once both sides have played. Until then an opponent's result
    // shows up as a text without its number.
    if (round.complete()) {
      addText(strFormat("%d", round.mine.score), 180, y, rowTag(r, 0));
      addText(strFormat("%d", round.theirs.score), 460, y, rowTag(r, 1));
      // Only a round the player won gets a marker; an equal or lower score leaves the middle of
      // the row empty.
      if (round.theirs.score < round.mine.score) {
        auto* marker = engine::Sprite::create(kMarkers[r - 1]);
        marker->setPosition(320, y);
        roundsNode_->addChild(marker, 1, kMarkerTag + r - 1);
      }
    } else if (round.mine.played) {
      addText(strFormat("%d", round.mine.score), r == 1 ? 150 : 180, y, rowTag(r, 0));
      addText(onlineText(waiting), 476, y, rowTag(r, 1));
    } else if (round.theirs.played) {
      addText(onlineText(abandoned_ ? "FQBS" : "LUNDAONL"), 175, y, rowTag(r, 0));
      addText(onlineText("BAOMI"), 465, y, rowTag(r, 1));
    } else if (earlierComplete && match->round != 4) {
      // The next round, not started: whose turn it is, by the server's state.
      const int state = match->matchState;
      const bool creatorToMove = state == 0 || state == 2;
      if (creatorToMove || state == 1) {
        // The player is to move when the side to move is their own. State 1 with listType 1
        // compares false with false and gives true; state 1 with listType 0 gives false. States
        // other than 0, 1 and 2 draw no text.
        const bool mine = creatorToMove == isCreator();
        if (mine) {
          addText(onlineText("LUNDAONL"), 175, y, rowTag(r, 0));
        } else {
          addText(onlineText("LUNDAODF"), 476, y, rowTag(r, 1));
        }
      }
    }
    earlierComplete = earlierComplete && round.complete();
    // Rows end at the first round that is not complete. With round 1 complete and round 2 half
    // played, round 3 stays blank.
    if (!round.complete()) break;
  }
  // Placed after the loop so that totals and verdict appear even when the loop stopped early.
  if (match->round == 4) showVerdict();
}

void CUI01_06::showVerdict() {
  addText(strFormat("%d", rounds_.total(true)), 180, kRowY[3], rowTag(4, 0));
  addText(strFormat("%d", rounds_.total(false)), 460, kRowY[3], rowTag(4, 1));
  // The server decides the match (its rule for equal totals included); without its code the
  // screen names no winner.
  const int winner = winnerCode();
  // Must come before playerWon, which would answer false for 0 and show the player as the loser.
  // The totals above stay visible.
  if (winner == 0) return;
  const bool won = playerWon(context()->listType, winner);
  auto* verdict = engine::Sprite::create(won ? "game_score_winner.png" : "game_score_loser.png");
  verdict->setPosition(320, 830);
  addChild(verdict, 2, kVerdictTag);
  auto* mark = engine::Sprite::create("game_list_totalWin.png");
  mark->setPosition(won ? 111 : 517, kRowY[3]);
  roundsNode_->addChild(mark, 1, kTotalWinTag);
}

// --- messages and buttons -----------------------------------------------------------------------

void CUI01_06::dispath(int type, void* data) {
  if (type != kMsgMessageCount) return;
  const CMsgBoardNumData* count = CMsgBoardNumData::instance();
  auto* mail = getChildByTag(kMenuTag)->getChildByTag(kMailTag);
  // The old badge goes first, so a count of 0 or a failed reply clears it and a repeated message
  // does not stack a second one.
  removeTagged(mail, kMailBadgeTag);
  if (count->status != 0 || count->messageCount <= 0) return;
  auto* badge = engine::Sprite::create("game_list_menu_msgBg.png");
  badge->setPosition(-40, 23);
  auto* number = engine::LabelTTF::create(strFormat("%d", count->messageCount), "Helvetica", 27);
  // The number is a child of the badge, so its position is measured from the badge's own corner
  // and half the size centres it.
  number->setPosition(badge->getContentSize().width / 2, badge->getContentSize().height / 2);
  badge->addChild(number);
  mail->addChild(badge, 5, kMailBadgeTag);
}

void CUI01_06::startRound() {
  const int source = context()->source;
  if (source == 0 || source == 3) {
    if (auto* item =
            dynamic_cast<engine::MenuItem*>(getChildByTag(kMenuTag)->getChildByTag(kStartTag)))
      item->setEnabled(false);
    // Written before the tools layer is shown, so the mode is already in the context when that
    // layer opens.
    context()->gameMode = 0;
    layers()->showUI(eLT_Tools, true);
    layers()->showUI(eLT_MatchRounds, false);
  } else {
    layers()->showUI(eLT_MatchRounds, false);
    layers()->showUI(eLT_MatchLobby, true);
  }
}

void CUI01_06::menuCallBack(engine::Ref* sender) {
  switch (senderTag(sender)) {
    case kBackTag:
      backCall(sender);
      break;
    case kStartTag:
      startRound();
      break;
    case kMailTag:
      // The nickname is stored before the message board is shown, so the board's opponent is set
      // by the time it opens.
      CCurCompetitorData::instance()->nick = context()->opponentNick;
      layers()->showUI(eLT_MatchRounds, false);
      layers()->showUI(eLT_MsgBoard, true);
      break;
    default:
      break;
  }
}

void CUI01_06::backCall(engine::Ref* sender) {
  layers()->showUI(eLT_MatchLobby, true);
  layers()->showUI(eLT_MatchRounds, false);
}
