// Settings: defaults, reading and writing of settings.json (see Settings.h).
#include "server/Settings.h"

#include "server/Crypto.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace server {

namespace {

// Server settings are built up in layers. The constructor fills in the built-in tables, merge()
// lays the values of a JSON object over them, and toJson() writes the settings out under the same
// key names. loadSettings() puts these steps in order: defaults, then settings.json if there is
// one, then new keys where one is still empty, and last a rewrite of the file if it was absent or
// a key was made. A new setting therefore needs a line in both merge() and toJson(), or it is lost
// on one of the two ways.
nlohmann::json defaultGameConfig() {
  nlohmann::json config = {{"row_unit", 12},
                           {"primary_col_uint", 7},
                           {"middle_col_uint", 7},
                           {"advanced_col_uint", 7},
                           {"reward_col_uint", 7},
                           {"one2one_col_uint", 7},
                           {"primary_mine_min", 8},
                           {"primary_mine_factor", 2},
                           {"middle_mine_min", 10},
                           {"middle_mine_factor", 3},
                           {"advanced_mine_min", 12},
                           {"advanced_mine_factor", 4},
                           {"reward_mine_min", 10},
                           {"reward_mine_factor", 3},
                           {"one2one_mine_min", 10},
                           {"one2one_mine_factor", 3},
                           {"prop_factor1", 3},
                           {"prop_factor2", 5},
                           {"prop_factor3", 1.5},
                           {"prop_factor4", 0.5},
                           {"prop_factor5", 2.0},
                           {"prop_factor6", 10},
                           {"prop_factor7", 0.25},
                           {"max_time", 120},
                           {"max_font", 8}};
  // The keys run from strengthen_rate_01 to strengthen_rate_14; %02d supplies the leading zero.
  // The first seven get 10 and the other seven 5, so the group adds up to 105, not 100.
  for (int i = 1; i <= 14; ++i) {
    char key[32];
    std::snprintf(key, sizeof key, "strengthen_rate_%02d", i);
    config[key] = i <= 7 ? 10 : 5;
  }
  for (int i = 1; i <= 12; ++i) {
    char key[32];
    std::snprintf(key, sizeof key, "prop_rate_%02d", i);
    config[key] = 8;
  }
  for (int i = 1; i <= 10; ++i) {
    char key[32];
    std::snprintf(key, sizeof key, "free_rate_%02d", i);
    config[key] = 10;
  }
  // Four keys of 25 add up to 100. Nothing here checks a sum, neither for these defaults nor for
  // values that merge() lays over them.
  for (int i = 1; i <= 4; ++i) {
    char key[32];
    std::snprintf(key, sizeof key, "item_rate_%02d", i);
    config[key] = 25;
  }
  return config;
}

// Counterpart of packageFromJson(): a key renamed here must be renamed there too. The coins travel
// under "num".
nlohmann::json packageJson(const CoinPackage& p) {
  return {{"goods_id", p.goodsId},
          {"money", p.money},
          {"num", p.coins},
          {"name", p.name},
          {"discount_type", p.discountType},
          {"discount_per", p.discountPer},
          {"product_id", p.productId}};
}

// at() throws when a key is missing, so id, money, coins, name and product id are required, while
// the two discount fields fall back to 0. The values are placed by position and must stay in the
// order of CoinPackage's fields.
CoinPackage packageFromJson(const nlohmann::json& p) {
  return {
      p.at("goods_id").get<int>(),          p.at("money").get<double>(), p.at("num").get<int>(),
      p.at("name").get<std::string>(),      p.value("discount_type", 0), p.value("discount_per", 0),
      p.at("product_id").get<std::string>()};
}

// Leaves the value alone when the key is absent, so a settings file need name just what differs
// from the defaults. A key that is present must fit the type of the field: null for a number is
// not taken as absent, get() throws.
template <class T>
void take(const nlohmann::json& file, const char* key, T& value) {
  if (file.contains(key)) value = file.at(key).get<T>();
}

}  // namespace

// These values apply when there is no settings.json, and merge() starts from them. The task tables
// are indexed by the task type itself, 1 to 8, so index 0 is not filled.
Settings::Settings() {
  // Task targets and rewards, per task type (1 daily login, 2 big winner, 3 corpse flower,
  // 4 lines, 5 score, 6 strengthen, 7 daily share, 8 praise). They are the client's reward
  // tables (Resources/Config/*RewardTable.xml: the level key and the column the task pays in:
  // coins for 1, 4, 5, 8, prestige for 2, 3, 6, vitality for 7): the client asks for the level
  // its table names next, so a target that differs here could never be granted.
  taskLevels[1] = {1, 2, 3, 4, 5, 6, 7};
  // Targets and amounts are paired by position: the third target of type 1 is 3 and pays 40.
  // merge() checks the lengths of lists it reads from a file, but not of these, so a target added
  // here needs its amount added by hand.
  taskAmounts[1] = {20, 30, 40, 50, 70, 90, 150};
  taskLevels[2] = {1, 5, 10, 30, 50, 100};
  taskAmounts[2] = {5, 15, 30, 60, 100, 200};
  taskLevels[3] = {1, 3, 5, 10, 20};
  taskAmounts[3] = {5, 12, 20, 40, 80};
  taskLevels[4] = {50, 100, 300, 500, 1000, 3000};
  taskAmounts[4] = {20, 40, 80, 120, 250, 600};
  taskLevels[5] = {5000, 10000, 30000, 60000, 100000};
  taskAmounts[5] = {20, 40, 90, 150, 300};
  taskLevels[6] = {1, 5, 10, 30, 50};
  taskAmounts[6] = {3, 10, 20, 50, 90};
  taskLevels[7] = {1, 3, 7, 15, 30};
  taskAmounts[7] = {1, 1, 2, 3, 5};
  taskLevels[8] = {1};
  taskAmounts[8] = {100};
  // The fields are goods id, money, coins, name, discount type, discount percentage and product
  // id. The goods ids here, 1 to 4, and those in the lists by pay type below, 101 to 502, do not
  // overlap; nothing checks this when a file replaces the lists.
  packages = {{1, 6.0, 600, "600 coins", 0, 0, "coins_600"},
              {2, 30.0, 3300, "3300 coins", 2, 10, "coins_3300"},
              {3, 68.0, 8000, "8000 coins", 2, 20, "coins_8000"},
              {4, 30.0, 3000, "3000 coins", 1, 20, "coins_3000_sale"}};
  // Each outer entry pairs a pay type code with its own packages. The code is a number here and
  // text in the JSON, where object keys must be strings.
  payTypePackages = {{10901,
                      {{401, 1.0, 100, "100 coins", 0, 0, "pondlet_100"},
                       {402, 5.0, 520, "520 coins", 0, 0, "pondlet_520"},
                       {403, 10.0, 1100, "1100 coins", 0, 0, "pondlet_1100"}}},
                     {10904,
                      {{201, 50.0, 335, "335 coins", 0, 0, "mycard_335"},
                       {202, 150.0, 1005, "1005 coins", 0, 0, "mycard_1005"},
                       {203, 300.0, 2010, "2010 coins", 0, 0, "mycard_2010"}}},
                     {10905,
                      {{101, 0.99, 100, "100 coins", 0, 0, "paypal_100"},
                       {102, 4.99, 550, "550 coins", 0, 0, "paypal_550"},
                       {103, 9.99, 1200, "1200 coins", 0, 0, "paypal_1200"}}},
                     {10907,
                      {{301, 10.0, 300, "300 coins", 0, 0, "mol_300"},
                       {302, 50.0, 1600, "1600 coins", 0, 0, "mol_1600"}}},
                     {10801,
                      {{501, 0.99, 100, "100 coins", 0, 0, "gp_coins_100"},
                       {502, 4.99, 550, "550 coins", 0, 0, "gp_coins_550"}}}};
  // The fields are id, name, pass level, level, coins and whether the tool is for the first
  // recharge only. Tool 7 is the one with that flag set.
  tools = {{1, "Spade", 0, 1, 50, false},       {2, "Lantern", 3, 2, 80, false},
           {3, "Hourglass", 5, 3, 100, false},  {4, "Magnet", 8, 4, 120, false},
           {5, "Shield", 10, 5, 150, false},    {6, "Bomb", 12, 6, 200, false},
           {7, "Golden spade", 0, 1, 100, true}};
  // Makes 22 pictures, "Head 1" to "Head 22". Type 1 is 1000 and 1001, type 2 is 1002 to 1016,
  // type 3 is 1017 and type 4 is 1018 to 1021; type 2 is the starting value that the branches
  // below override.
  for (int id = 1000; id <= 1021; ++id) {
    HeadPicture picture{id, 2, 0, 0.0, "Head " + std::to_string(id - 999), ""};
    if (id <= 1001)
      picture.type = 1;
    else if (id >= 1018)
      picture.type = 4;
    else if (id == 1017)
      picture.type = 3;
    // Type 2 prices climb from 200 to 600 in steps of 100 and start over every five ids: 1002
    // costs 200, 1006 costs 600 and 1007 costs 200 again. Type 4 costs 100, types 1 and 3 have
    // price 0.
    picture.price = picture.type == 2 ? 200 + 100 * ((id - 1002) % 5) : picture.type == 4 ? 100 : 0;
    // Runs through 1.0 to 4.0 with the id: 1002 leaves 2 when divided by 4 and gets 3.0, 1004
    // leaves 0 and gets 1.0. Type 1 gets none.
    picture.addition = picture.type == 1 ? 0.0 : 1.0 + (id % 4);
    // The shop shows a description in place of the price: only the charge picture, which has
    // no price, carries one.
    if (picture.type == 3) picture.describe = "首充赠送";
    pictures.push_back(picture);
  }
  gameConfig = defaultGameConfig();
}

// The result contains the salt and the provider, store and social keys in plain text, so it does
// not belong in a reply or a log. The json type sorts its keys, so the order of the lines here
// does not show in the file.
nlohmann::json Settings::toJson() const {
  nlohmann::json file = {{"sign_salt", signSalt},
                         {"store_key", storeKey},
                         {"provider_key", providerKey},
                         {"social_key", socialKey},
                         {"host", host},
                         {"public_address", publicAddress},
                         {"token_lifetime_seconds", tokenLifetimeSeconds},
                         {"password_iterations", passwordIterations},
                         {"vitality_max", vitalityMax},
                         {"vitality_period_seconds", vitalityPeriodSeconds},
                         {"vitality_price_base", vitalityPriceBase},
                         {"vitality_price_step", vitalityPriceStep},
                         {"vitality_purchases_per_day", vitalityPurchasesPerDay},
                         {"reward_refresh_price", rewardRefreshPrice},
                         {"starting_coins", startingCoins},
                         {"first_play_coins", firstPlayCoins},
                         {"welcome_gift_coins", welcomeGiftCoins},
                         {"first_charge_award_coins", firstChargeAwardCoins},
                         {"level_up_coins", levelUpCoins},
                         {"match_turn_limit_seconds", matchTurnLimitSeconds},
                         {"match_end_retry_seconds", matchEndRetrySeconds},
                         {"fastest_rows_per_second", fastestRowsPerSecond},
                         {"game_grace_seconds", gameGraceSeconds},
                         {"message_min_interval_seconds", messageMinIntervalSeconds},
                         {"feedback_min_interval_seconds", feedbackMinIntervalSeconds},
                         {"message_max_length", messageMaxLength},
                         {"feedback_max_length", feedbackMaxLength},
                         {"upload_max_bytes", uploadMaxBytes},
                         {"body_max_bytes", bodyMaxBytes},
                         {"replay_check_path", replayCheckPath},
                         {"replay_check_resources", replayCheckResources},
                         {"replay_workers", replayWorkers},
                         {"replay_queue", replayQueue},
                         {"replay_cpu_seconds", replayCpuSeconds},
                         {"replay_wall_seconds", replayWallSeconds},
                         {"replay_max_bytes", replayMaxBytes},
                         {"threads", threads},
                         {"database", database},
                         {"database_connections", databaseConnections},
                         {"reserved_account_prefixes", reservedAccountPrefixes},
                         {"account_creations_per_address", accountCreationsPerAddress},
                         {"account_creations_per_device", accountCreationsPerDevice},
                         {"trusted_proxies", trustedProxies},
                         {"simulated_providers", simulatedProviders},
                         {"simulated_clock", simulatedClock},
                         {"client_version", clientVersion},
                         {"minimum_client_version", minimumClientVersion},
                         {"download_url", downloadUrl},
                         {"server_version", serverVersion},
                         {"share_message", shareMessage},
                         {"share_url", shareUrl},
                         {"banned_words", bannedWords},
                         {"game_config", gameConfig}};
  nlohmann::json tasks = nlohmann::json::object();
  for (int t = 1; t <= 8; ++t)
    tasks[std::to_string(t)] = {{"targets", taskLevels[t]}, {"amounts", taskAmounts[t]}};
  file["tasks"] = tasks;
  // operator[] creates the missing key as null, and the first push_back() turns that null into an
  // array.
  for (const CoinPackage& p : packages) file["packages"].push_back(packageJson(p));
  // The same happens on two levels: "pay_types" grows from null into an object, and each code in
  // it from null into an array.
  for (const auto& [code, list] : payTypePackages)
    for (const CoinPackage& p : list)
      file["pay_types"][std::to_string(code)].push_back(packageJson(p));
  for (const Tool& t : tools)
    file["tools"].push_back({{"id", t.id},
                             {"name", t.name},
                             {"passlevel", t.passLevel},
                             {"level", t.level},
                             {"coin", t.coin},
                             {"first_recharge_only", t.firstRechargeOnly}});
  for (const HeadPicture& p : pictures)
    file["pictures"].push_back({{"id", p.id},
                                {"type", p.type},
                                {"price", p.price},
                                {"addition", p.addition},
                                {"name", p.name},
                                {"describe", p.describe}});
  return file;
}

// Single values and the game config are overlaid key by key, while packages, pay types, tools and
// pictures are replaced as whole lists. Keys it does not know are ignored. An exception can leave
// this object half changed, so a caller must drop it then, as loadSettings() does by letting the
// exception out.
void Settings::merge(const nlohmann::json& file) {
  // contains() is false for anything that is not an object, so without this test a file holding an
  // array would pass as one that sets nothing.
  if (!file.is_object()) throw std::runtime_error("settings: the file is not a JSON object");
  take(file, "sign_salt", signSalt);
  take(file, "store_key", storeKey);
  take(file, "provider_key", providerKey);
  take(file, "social_key", socialKey);
  take(file, "host", host);
  take(file, "public_address", publicAddress);
  take(file, "token_lifetime_seconds", tokenLifetimeSeconds);
  take(file, "password_iterations", passwordIterations);
  take(file, "vitality_max", vitalityMax);
  take(file, "vitality_period_seconds", vitalityPeriodSeconds);
  take(file, "vitality_price_base", vitalityPriceBase);
  take(file, "vitality_price_step", vitalityPriceStep);
  take(file, "vitality_purchases_per_day", vitalityPurchasesPerDay);
  take(file, "reward_refresh_price", rewardRefreshPrice);
  take(file, "starting_coins", startingCoins);
  take(file, "first_play_coins", firstPlayCoins);
  take(file, "welcome_gift_coins", welcomeGiftCoins);
  take(file, "first_charge_award_coins", firstChargeAwardCoins);
  take(file, "level_up_coins", levelUpCoins);
  take(file, "match_turn_limit_seconds", matchTurnLimitSeconds);
  take(file, "match_end_retry_seconds", matchEndRetrySeconds);
  take(file, "fastest_rows_per_second", fastestRowsPerSecond);
  take(file, "game_grace_seconds", gameGraceSeconds);
  take(file, "message_min_interval_seconds", messageMinIntervalSeconds);
  take(file, "feedback_min_interval_seconds", feedbackMinIntervalSeconds);
  take(file, "message_max_length", messageMaxLength);
  take(file, "feedback_max_length", feedbackMaxLength);
  take(file, "upload_max_bytes", uploadMaxBytes);
  take(file, "body_max_bytes", bodyMaxBytes);
  take(file, "replay_check_path", replayCheckPath);
  take(file, "replay_check_resources", replayCheckResources);
  take(file, "replay_workers", replayWorkers);
  take(file, "replay_queue", replayQueue);
  take(file, "replay_cpu_seconds", replayCpuSeconds);
  take(file, "replay_wall_seconds", replayWallSeconds);
  take(file, "replay_max_bytes", replayMaxBytes);
  take(file, "threads", threads);
  take(file, "database", database);
  take(file, "database_connections", databaseConnections);
  take(file, "reserved_account_prefixes", reservedAccountPrefixes);
  take(file, "account_creations_per_address", accountCreationsPerAddress);
  take(file, "account_creations_per_device", accountCreationsPerDevice);
  take(file, "trusted_proxies", trustedProxies);
  take(file, "simulated_providers", simulatedProviders);
  take(file, "simulated_clock", simulatedClock);
  take(file, "client_version", clientVersion);
  take(file, "minimum_client_version", minimumClientVersion);
  take(file, "download_url", downloadUrl);
  take(file, "server_version", serverVersion);
  take(file, "share_message", shareMessage);
  take(file, "share_url", shareUrl);
  take(file, "banned_words", bannedWords);
  // update() replaces just the keys it is given: {"max_time": 90} changes that one and keeps the
  // rest. It throws if the value is not an object.
  if (file.contains("game_config")) gameConfig.update(file.at("game_config"));
  if (file.contains("tasks")) {
    for (int t = 1; t <= 8; ++t) {
      const std::string key = std::to_string(t);
      // `file` is const, and operator[] on a const object must not be used with a missing key, so
      // contains() has to come first. A type the file leaves out keeps its default lists.
      if (!file["tasks"].contains(key)) continue;
      // A task that is named must bring both lists: at() throws when "targets" comes without
      // "amounts" or the reverse.
      taskLevels[t] = file["tasks"][key].at("targets").get<std::vector<int>>();
      taskAmounts[t] = file["tasks"][key].at("amounts").get<std::vector<int>>();
      if (taskLevels[t].size() != taskAmounts[t].size())
        throw std::runtime_error("settings: task " + key + " has unequal targets and amounts");
    }
  }
  if (file.contains("packages")) {
    // Without clear() the packages from the file would be added to the defaults. An empty list in
    // the file leaves no packages.
    packages.clear();
    for (const auto& p : file["packages"]) packages.push_back(packageFromJson(p));
  }
  if (file.contains("pay_types")) {
    payTypePackages.clear();
    // A file that names just 10905 drops the other default codes, since the map was emptied.
    // stoi() turns the key back into a number and throws std::invalid_argument for text that does
    // not start with one. A code with an empty list gets no entry.
    for (const auto& [code, list] : file["pay_types"].items())
      for (const auto& p : list) payTypePackages[std::stoi(code)].push_back(packageFromJson(p));
  }
  if (file.contains("tools")) {
    // Id, name and coins are required. A tool without the other keys gets pass level 0, level 1
    // and no first-recharge condition.
    tools.clear();
    for (const auto& t : file["tools"])
      tools.push_back({t.at("id").get<int>(), t.at("name").get<std::string>(),
                       t.value("passlevel", 0), t.value("level", 1), t.at("coin").get<int>(),
                       t.value("first_recharge_only", false)});
  }
  if (file.contains("pictures")) {
    // Just id and type are required here. The price rule and the description the constructor works
    // out are not applied to pictures from a file: a missing price is 0 and a missing description
    // is empty.
    pictures.clear();
    for (const auto& p : file["pictures"])
      pictures.push_back({p.at("id").get<int>(), p.at("type").get<int>(), p.value("price", 0),
                          p.value("addition", 0.0), p.value("name", std::string()),
                          p.value("describe", std::string())});
  }
}

// An absent file is normal and means the defaults; a file that cannot be parsed or merged throws,
// so it is not overwritten with defaults.
Settings loadSettings(const std::string& dataDir) {
  namespace fs = std::filesystem;
  const fs::path path = fs::path(dataDir) / "settings.json";
  Settings settings;
  if (fs::exists(path)) {
    std::ifstream in(path);
    nlohmann::json file;
    try {
      in >> file;
    } catch (const nlohmann::json::exception& error) {
      throw std::runtime_error("settings: " + path.string() +
                               " is not valid JSON: " + error.what());
    }
    // Separate from the parse above so that the message tells broken JSON from a missing key or a
    // value of the wrong type. The runtime_errors merge() throws itself are not caught here and go
    // out with their own text.
    try {
      settings.merge(file);
    } catch (const nlohmann::json::exception& error) {
      throw std::runtime_error("settings: " + path.string() + ": " + error.what());
    }
  }
  // Keys are made once per data folder and kept, so receipts and tokens stay valid on restart.
  bool changed = !fs::exists(path);
  // Pointers let the loop fill the members of `settings` itself. A key already set in the file is
  // kept, so a file with two of the three gets just the third. The sign salt is not among them and
  // stays as it is.
  for (std::string* key : {&settings.storeKey, &settings.providerKey, &settings.socialKey}) {
    if (key->empty()) {
      *key = randomHex(32);
      changed = true;
    }
  }
  // A file that exists and has its three keys is not touched. When it is written, toJson() puts
  // the current defaults in as well, so a default such as starting_coins that is changed in this
  // code later no longer reaches that data folder.
  if (changed) {
    // Placed beside settings.json, so the rename stays within one file system.
    const fs::path temporary = path.string() + ".tmp";
    {
      // The block around the stream closes it, and so writes out its buffer, before the file is
      // renamed.
      std::ofstream out(temporary);
      out << settings.toJson().dump(2) << "\n";
      if (!out) throw std::runtime_error("settings: cannot write " + temporary.string());
    }
    // The file holds the keys, so it is narrowed to its owner before it takes its final name; the
    // rename keeps these permissions.
    fs::permissions(temporary, fs::perms::owner_read | fs::perms::owner_write);
    // On POSIX the rename replaces an old settings.json in one step: a reader finds the old file
    // or the new one, not a half-written one.
    fs::rename(temporary, path);
  }
  return settings;
}

}  // namespace server
