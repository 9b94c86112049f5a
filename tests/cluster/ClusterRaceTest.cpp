// Races between processes: three game-server programs behind HAProxy on one database, fifty
// clients released at once. What one process could guard with its own memory must hold here
// through the database alone: a receipt credits once, a one-time grant pays once, a round of a
// match is played once, and spending that races a purchase never takes a balance below zero.
#include "tests/cluster/ClusterFixture.h"

#include <map>
#include <mutex>

namespace cluster_test {

namespace {

constexpr int kClients = 50;

// The statuses the clients were answered, counted.
class Answers {
 public:
  void add(const nlohmann::json& reply) {
    std::lock_guard<std::mutex> lock(mutex_);
    ++counts_[reply.value("status", -1)];
    if (reply.value("status", -1) < 0) lastFailure_ = reply.dump();
  }
  int operator[](int status) const {
    auto found = counts_.find(status);
    return found == counts_.end() ? 0 : found->second;
  }
  std::string describe() const {
    std::string text;
    for (const auto& [status, count] : counts_)
      text += std::to_string(count) + " x status " + std::to_string(status) + "; ";
    return text + lastFailure_;
  }

 private:
  std::mutex mutex_;
  std::map<int, int> counts_;
  std::string lastFailure_;
};

}  // namespace

class ClusterRaces : public ClusterFixture {
 protected:
  std::string orderFor(const Player& player) {
    auto reply = post("/pay/get_order_number", "goods_id=1&coin_number=600", player.token);
    EXPECT_EQ(reply["status"], 0) << reply.dump();
    return reply.value("order_number", "");
  }
  std::string receipt() {
    auto c = client();
    auto result =
        c->Post("/sim/store/purchase", "product_id=coins_600", "application/x-www-form-urlencoded");
    EXPECT_TRUE(result);
    return result ? nlohmann::json::parse(result->body, nullptr, false).value("receipt", "") : "";
  }
};

TEST_F(ClusterRaces, OneReceiptSentByFiftyClientsIsCreditedOnce) {
  startCluster(3);
  // Ten accounts with five orders each: the receipt is single-use across accounts and orders.
  std::vector<Player> players;
  std::vector<std::string> orders;
  for (int i = 0; i < kClients / 5; ++i) {
    players.push_back(newPlayer("buyer" + std::to_string(i)));
    for (int j = 0; j < 5; ++j) orders.push_back(orderFor(players.back()));
  }
  const std::string shared = receipt();
  ASSERT_FALSE(shared.empty());
  Answers answers;
  runTogether(kClients, [&](int i) {
    answers.add(post("/pay/pay_notify_app", "order_number=" + orders[i] + "&receiptdata=" + shared,
                     players[i / 5].token));
  });
  EXPECT_EQ(answers[0], 1) << answers.describe();
  EXPECT_EQ(answers[12], kClients - 1) << answers.describe();
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM ledger WHERE reason = 'purchase'"), 1);
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM orders WHERE status <> 0"), 1);
}

TEST_F(ClusterRaces, OneTimeGrantsAskedByFiftyClientsArePaidOnce) {
  startCluster(3);
  const Player player = newPlayer("granted");
  // The first-charge award opens with the first credited purchase.
  ASSERT_EQ(post("/pay/pay_notify_app",
                 "order_number=" + orderFor(player) + "&receiptdata=" + receipt(), player.token)
                .value("status", -1),
            0);
  struct Grant {
    const char* path;
    const char* reason;
  };
  for (const Grant& grant : {Grant{"/user/set_first_play", "first play"},
                             Grant{"/game/get_fst_recharge_award", "first-charge award"}}) {
    Answers answers;
    runTogether(kClients, [&](int) { answers.add(post(grant.path, " ", player.token)); });
    EXPECT_EQ(answers[0], 1) << grant.path << ": " << answers.describe();
    EXPECT_EQ(answers[7], kClients - 1) << grant.path << ": " << answers.describe();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM ledger WHERE reason = ?", std::string(grant.reason)), 1)
        << grant.path;
  }
}

TEST_F(ClusterRaces, BothPlayersEndsOfOneRoundAtOnceArePlayedOnce) {
  startCluster(3);
  // Twelve matches; in each, at once: the creator's end of round 1 and the invitee's, each sent
  // twice (a client retrying while its first request is still on its way, to another process).
  constexpr int kMatches = kClients / 4;
  std::vector<Player> creators, invitees;
  std::vector<int64_t> matches;
  for (int m = 0; m < kMatches; ++m) {
    creators.push_back(newPlayer("mc" + std::to_string(m)));
    invitees.push_back(newPlayer("mi" + std::to_string(m)));
    auto created =
        post("/game/match_create", "acct=&nick=" + invitees.back().acct + "&level=1&map_id=1",
             creators.back().token);
    ASSERT_EQ(created["status"], 0) << created.dump();
    matches.push_back(created.value("match_id", 0));
  }
  std::vector<nlohmann::json> replies(kMatches * 4);
  runTogether(kMatches * 4, [&](int i) {
    const int m = i / 4;
    const bool creator = i % 4 < 2;
    replies[i] = post("/game/match_end", matchEndBody(matches[m], creator ? 1000 : 900, 20, 1),
                      (creator ? creators[m] : invitees[m]).token);
  });
  for (int m = 0; m < kMatches; ++m) {
    const nlohmann::json* reply = &replies[m * 4];
    SCOPED_TRACE("match " + std::to_string(m) + ": " + reply[0].dump() + " " + reply[1].dump() +
                 " " + reply[2].dump() + " " + reply[3].dump());
    // The creator's round is played once; its repeat is answered with the same reply.
    EXPECT_EQ(reply[0]["status"], 0);
    EXPECT_EQ(reply[0], reply[1]);
    EXPECT_EQ(reply[0]["match_status"], 1);
    // The invitee's is played only when it came after the creator's, and then once: an earlier
    // copy is refused as out of turn, a later one gets the stored reply.
    bool inviteePlayed = false;
    for (int k = 2; k < 4; ++k) {
      EXPECT_TRUE(reply[k]["status"] == 0 || reply[k]["status"] == 6);
      if (reply[k]["status"] != 0) continue;
      EXPECT_EQ(reply[k]["match_status"], 2);
      EXPECT_EQ(reply[k]["round"], 2);
      inviteePlayed = true;
    }
    if (reply[2]["status"] == 0 && reply[3]["status"] == 0) {
      EXPECT_EQ(reply[2], reply[3]);
    }
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM match_scores WHERE match_id = ?", matches[m]),
              inviteePlayed ? 2 : 1);
    EXPECT_EQ(scalar("SELECT status FROM matches WHERE id = ?", matches[m]), inviteePlayed ? 2 : 1);
    EXPECT_EQ(scalar("SELECT round FROM matches WHERE id = ?", matches[m]), inviteePlayed ? 2 : 1);
    // The experience of a round is paid once too.
    EXPECT_EQ(scalar("SELECT exp FROM accounts WHERE id = ?", creators[m].id), 10);
  }
}

// One player's rank games arriving at three processes at once: a match end takes its account's
// lock instead of a serialisable snapshot, so each game must still count once (a copy sent again
// gets the stored reply), the day's best must be the best of them and the class's bucket counts
// must hold the player once.
TEST_F(ClusterRaces, OnePlayersRankGamesAtOnceCountOnceEach) {
  settings_["vitality_max"] = 1000000000;  // every rank game may use a point
  startCluster(3);
  const Player player = newPlayer("racer");
  constexpr int kCopies = kClients / 2;  // of one game; the other half are games of their own
  const std::string repeated = matchEndBody(0, 1000, 20, 4, 0);
  Answers answers;
  std::vector<nlohmann::json> copies(kCopies);
  runTogether(kClients, [&](int i) {
    const nlohmann::json reply =
        i < kCopies
            ? post("/game/match_end", repeated, player.token)
            : post("/game/match_end", matchEndBody(0, 1000 + 100 * i, 20, 4, i), player.token);
    answers.add(reply);
    if (i < kCopies) copies[i] = reply;
  });
  EXPECT_EQ(answers[0], kClients) << answers.describe();
  for (const nlohmann::json& copy : copies) EXPECT_EQ(copy, copies[0]);
  constexpr int kGames = kClients - kCopies + 1;
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM ledger WHERE acct_id = ? AND reason = 'game'", player.id),
            kGames);
  EXPECT_EQ(scalar("SELECT exp FROM accounts WHERE id = ?", player.id), 10 * kGames);
  EXPECT_EQ(scalar("SELECT score FROM rank_entries WHERE acct_id = ?", player.id),
            1000 + 100 * (kClients - 1));
  for (int64_t level = 0; level < 5; ++level)
    EXPECT_EQ(scalar("SELECT SUM(players) FROM rank_counts WHERE level = ?", level), 1) << level;
}

TEST_F(ClusterRaces, SpendingRacingPurchasesNeverTakesTheBalanceBelowZero) {
  settings_["starting_coins"] = 100;
  startCluster(3);
  const Player player = newPlayer("spender");
  // Five purchases of 600 coins and forty-five spends of 50 (the one tool open from level 1):
  // which spends find coins depends on which purchases have landed.
  constexpr int kPurchases = 5, kToolPrice = 50;
  std::vector<std::string> orders, receipts;
  for (int i = 0; i < kPurchases; ++i) {
    orders.push_back(orderFor(player));
    receipts.push_back(receipt());
  }
  Answers purchases, spends;
  std::mutex balancesMutex;
  std::vector<int64_t> balances;
  runTogether(kClients, [&](int i) {
    const nlohmann::json reply =
        i < kPurchases
            ? post("/pay/pay_notify_app",
                   "order_number=" + orders[i] + "&receiptdata=" + receipts[i], player.token)
            : post("/game/paycoin", "transcode=1004&coins=" + std::to_string(kToolPrice),
                   player.token);
    (i < kPurchases ? purchases : spends).add(reply);
    std::lock_guard<std::mutex> lock(balancesMutex);
    if (reply.contains("coin")) balances.push_back(reply["coin"].get<int64_t>());
  });
  EXPECT_EQ(purchases[0], kPurchases) << purchases.describe();
  // A spend either found the coins or was refused for the lack of them; nothing else.
  EXPECT_EQ(spends[0] + spends[4], kClients - kPurchases) << spends.describe();
  for (int64_t balance : balances) EXPECT_GE(balance, 0);
  const int64_t expected = 100 + 600 * kPurchases - kToolPrice * spends[0];
  EXPECT_EQ(scalar("SELECT coin FROM accounts WHERE id = ?", player.id), expected);
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM ledger WHERE acct_id = ? AND reason = 'tools'", player.id),
            spends[0]);
}

}  // namespace cluster_test
