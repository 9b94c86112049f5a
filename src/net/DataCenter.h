// DataCenter: the process-wide store of a few typed global flags and values, keyed by small
// integers. Each type has its own key space: bool 7 and int 7 are unrelated. The keys in use are
// named here and only here; code passes the names, never the numbers.
#pragma once

#include <map>
#include <string>

// Bool keys.
inline constexpr int kFlagMapEditorBuild = 1;       // start in the map editor; false at launch
inline constexpr int kFlagTutorialDue = 3;          // the player is a new hand: the tutorial runs
inline constexpr int kFlagNetworkFailureFatal = 4;  // the error dialog of a failure ends the game
inline constexpr int kFlagJustLoggedIn = 5;         // the notice board is still to be shown once
inline constexpr int kFlagInvincible = 7;           // the invincibility item is running
inline constexpr int kFlagRowRemovalRunning = 8;    // the fast line removal is scrolling
inline constexpr int kFlagPaused = 9;               // the game is paused (board timers wait)
// Int keys.
inline constexpr int kSlotPayMethod = 12;             // chosen on the payment-type screen
inline constexpr int kSlotPayTypeCode = 13;           // the pay-type code of that method
inline constexpr int kSlotPriceRow = 14;              // the chosen row of a price list
inline constexpr int kSlotPreferredAccountKind = 15;  // 7 or 8 on the publisher channels, ...
// String keys: the publisher platform's e-mail and password of the current account.
inline constexpr int kTextPublisherEmail = 10;
inline constexpr int kTextPublisherPassword = 11;

class DataDispatcher {
 public:
  std::map<int, int> ints;
  std::map<int, unsigned int> unsignedInts;
  std::map<int, float> floats;
  std::map<int, double> doubles;
  std::map<int, char> chars;
  std::map<int, std::string> strings;
  std::map<int, bool> bools;
};

class DataCenter {
 public:
  static void setInt(int key, int value) { dispatcher().ints[key] = value; }
  static void setUnsignedInt(int key, unsigned int value) {
    dispatcher().unsignedInts[key] = value;
  }
  static void setFloat(int key, float value) { dispatcher().floats[key] = value; }
  static void setDouble(int key, double value) { dispatcher().doubles[key] = value; }
  static void setChar(int key, char value) { dispatcher().chars[key] = value; }
  static void setString(int key, const std::string& value) { dispatcher().strings[key] = value; }
  static void setBool(int key, bool value) { dispatcher().bools[key] = value; }

  // An absent key reads as 0, 0.0, the empty string or false, without being created.
  static int getInt(int key) { return find(dispatcher().ints, key); }
  static unsigned int getUnsignedInt(int key) { return find(dispatcher().unsignedInts, key); }
  static float getFloat(int key) { return find(dispatcher().floats, key); }
  static double getDouble(int key) { return find(dispatcher().doubles, key); }
  static char getChar(int key) { return find(dispatcher().chars, key); }
  static std::string getString(int key) { return find(dispatcher().strings, key); }
  static bool getBool(int key) { return find(dispatcher().bools, key); }

  static DataDispatcher& dispatcher();

 private:
  template <class T>
  static T find(const std::map<int, T>& values, int key) {
    const auto found = values.find(key);
    return found == values.end() ? T{} : found->second;
  }
};
