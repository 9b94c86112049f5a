// CUI01_06: the match screen (layer 9). Both players, the scores of each round as the server
// reported them, whose turn it is and, once the match is over, the server's verdict. The start
// button opens tool selection for the player's round; the mail button opens the match's
// message board.
#pragma once

#include <array>
#include <vector>

#include "app/CBaseUI.h"
#include "net/MatchRecords.h"

class CCButton;

// The round results placed by the round the server gave each one: a result whose round is not
// 1 to 3, or a second result of the same player for the same round, is dropped.
struct tagMatchRounds {
  struct Side {
    bool played = false;
    int score = 0;
  };
  struct Round {
    Side mine, theirs;
    bool complete() const { return mine.played && theirs.played; }
    bool empty() const { return !mine.played && !theirs.played; }
  };
  std::array<Round, 3> rounds{};
  int dropped = 0;

  static tagMatchRounds place(const std::vector<CMatchResultInfo>& results,
                              const std::string& ownNick);
  int total(bool mine) const;
};

class CUI01_06 : public CBaseUI {
 public:
  static constexpr int kBackTag = 1;
  static constexpr int kStartTag = 2;
  static constexpr int kMailTag = 3;
  static constexpr int kMenuTag = 50;
  static constexpr int kRoundsTag = 51;
  static constexpr int kVerdictTag = 52;
  static constexpr int kMailBadgeTag = 53;
  static constexpr int kTotalWinTag = 54;
  // Row labels: kRowTag + 10·(round − 1) + column (0 left, 1 right); totals are round 4.
  static constexpr int kRowTag = 100;
  static constexpr int kMarkerTag = 200;  // + round − 1
  static constexpr int kMsgMessageCount = 510;

  static CUI01_06* create() { return engine::createObject<CUI01_06>(); }
  bool init() override;
  void show(bool flag) override;
  void dispath(int type, void* data) override;
  void menuCallBack(engine::Ref* sender) override;
  void backCall(engine::Ref* sender) override;

  static int rowTag(int round, int column) { return kRowTag + 10 * (round - 1) + column; }
  // The server's winner code for this match: the result reply's when it has one, else the
  // list entry's.
  static int winnerCode();
  // True when the server's code `winner` names the player of side `listType` the winner.
  static bool playerWon(int listType, int winner);
  bool isAbandoned() const { return abandoned_; }
  const tagMatchRounds& getRounds() const { return rounds_; }

 private:
  void buildStatic();
  void buildDynamic();
  void showRounds();
  void showVerdict();
  void addText(const std::string& text, float x, float y, int tag);
  void startRound();

  tagMatchRounds rounds_;
  bool abandoned_ = false;
  engine::Node* roundsNode_ = nullptr;  // a child
};
