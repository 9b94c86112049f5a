// Settings: what the server shares with the client (signing salt, prices, periods) and its own
// tuning, read from settings.json in the data folder; a missing file is written with the
// development defaults so that it can be edited.
#pragma once

#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <vector>

namespace server {

struct CoinPackage {
  int goodsId;
  double money;
  int coins;
  std::string name;
  int discountType;  // 1 price cut by discountPer %, 2 bonus coins of discountPer %
  int discountPer;
  std::string productId;
};

struct Tool {
  int id;
  std::string name;
  int passLevel;  // mission that must be passed to open it
  int level;      // player level that opens it
  int coin;
  bool firstRechargeOnly;
};

struct HeadPicture {
  int id;
  int type;  // 1 free, 2 coins, 3 money purchase (first charge), 4 prestige
  int price;
  double addition;
  std::string name;
  std::string describe;
};

struct Settings {
  std::string signSalt = "tfy19salt";  // nine characters, shared with the client
  std::string storeKey;                // signs simulated store receipts (made on first start)
  std::string providerKey;             // signs the simulated payment provider's notices
  std::string socialKey;               // signs the simulated social network's access tokens
  std::string host = "127.0.0.1";
  std::string publicAddress;  // "serv_addr"; empty: host:port/api
  int tokenLifetimeSeconds = 7 * 86400;
  int passwordIterations = 60000;
  int vitalityMax = 5;
  int vitalityPeriodSeconds = 300;  // the client's "TLHFSJ"
  int vitalityPriceBase = 20;
  int vitalityPriceStep = 20;
  int vitalityPurchasesPerDay = 10;
  int rewardRefreshPrice = 50;
  int startingCoins = 500;
  int firstPlayCoins = 200;
  int welcomeGiftCoins = 100;
  int firstChargeAwardCoins = 300;
  int levelUpCoins = 100;  // paid for every level reached, the match end's "coins_add"
  // A match whose player to move waits longer is abandoned; longer than the 12.5 days after
  // which the client offers to remind the opponent.
  int matchTurnLimitSeconds = 15 * 86400;
  int matchEndRetrySeconds = 120;
  // A game's rows are at most (seconds since the account's previous game or login + the grace)
  // times the fastest scroll; the grace covers clocks and a game begun just before a login.
  double fastestRowsPerSecond = 2.0;
  int gameGraceSeconds = 60;
  int messageMinIntervalSeconds = 3;
  int feedbackMinIntervalSeconds = 10;
  int messageMaxLength = 126;
  int feedbackMaxLength = 128;  // the client's feedback box
  int uploadMaxBytes = 1 << 20;
  int bodyMaxBytes = 8192;
  // Match ends that carry their game's replay are paid what the replay-check program reaches
  // when it plays the replay again. Empty: replays are not checked, and every match end is
  // held to the plausibility bounds. The program and the game's resources are settings (or the
  // server's command line), never a request's.
  std::string replayCheckPath;
  std::string replayCheckResources;
  int replayWorkers = 2;          // replays played at once, each in a process of its own
  int replayQueue = 8;            // match ends waiting for a worker; more are refused as busy
  int replayCpuSeconds = 5;       // CPU a replay may use
  double replayWallSeconds = 10;  // and time from its start, then it is killed
  int replayMaxBytes = 256 << 10;
  // The simulated store, card issuer, payment provider and social network below /sim mint
  // receipts and tokens for anyone: development only, off where coins matter.
  bool simulatedProviders = true;
  // POST /sim/clock/advance moves this server's clock forward (end-to-end tests of a running
  // server: the next day, the next vitality point). Off unless a settings file turns it on.
  bool simulatedClock = false;
  int threads = 64;  // keep-alive connections each hold a pool thread while open
  // Empty: DIR/game.db (SQLite); or a "postgresql://" address shared by several processes.
  std::string database;
  int databaseConnections = 16;
  // Own accounts (kinds 0, 7, 8) may not be registered under the names of the social networks'
  // accounts, which log in by the network's token and would be locked out by a squatter.
  std::vector<std::string> reservedAccountPrefixes{"fb_", "gp_", "tw_", "gc_"};
  // Accounts made per hour from one client address, and under one device id (every
  // installation sends the same device-id text, so that limit is a ceiling for all of them).
  int accountCreationsPerAddress = 10;
  int accountCreationsPerDevice = 1000;
  // Balancers whose X-Forwarded-For names the client (scripts/cluster's HAProxy); a request from
  // any other peer is known by the peer's address alone.
  std::vector<std::string> trustedProxies;  // the pool's ceiling; requests beyond it wait for one
  std::string clientVersion = "v1.06.001";
  std::string minimumClientVersion = "v1.00.000";
  std::string downloadUrl = "https://127.0.0.1/download";
  std::string serverVersion = "s1.0.0";
  std::string shareMessage = "Come and dig with me!";
  std::string shareUrl = "https://127.0.0.1/share";
  std::vector<std::string> bannedWords{"admin", "gm", "fuck", "shit", "官方", "客服"};
  std::vector<int> taskLevels[9];   // per task type 1..8: progress targets
  std::vector<int> taskAmounts[9];  // per task type 1..8: reward of each target
  std::vector<CoinPackage> packages;
  // The price lists of the publisher's payment methods by pay-type code (10901 publisher
  // balance, 10904 MyCard payment, 10905 PayPal, 10907 MOL wallet, 10801 Google Play), each in
  // its own currency with goods ids of its own, so that an order for one of them is bound to
  // the price that method showed.
  std::map<int, std::vector<CoinPackage>> payTypePackages;
  std::vector<Tool> tools;
  std::vector<HeadPicture> pictures;
  nlohmann::json gameConfig;  // the version check's "config" object

  Settings();
  nlohmann::json toJson() const;
  // Members present in the file override the defaults; a malformed file is an error.
  void merge(const nlohmann::json& file);
};

// Reads DIR/settings.json, writing it first (with fresh keys) when absent.
Settings loadSettings(const std::string& dataDir);

}  // namespace server
