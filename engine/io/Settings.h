// Settings: the key/value settings storage of the game (switches, progress, first-visit flags),
// kept in one file in the writable directory and written atomically on flush. Loaded on first use;
// a missing file means every value is at its default, an unreadable one is logged once and set
// aside as "settings.xml.damaged". Values are texts without NUL characters.
#pragma once

#include <map>
#include <string>

namespace engine {

class Settings {
 public:
  static Settings& getInstance();

  bool getBool(const std::string& key, bool defaultValue = false);
  int getInt(const std::string& key, int defaultValue = 0);
  float getFloat(const std::string& key, float defaultValue = 0);
  double getDouble(const std::string& key, double defaultValue = 0);
  std::string getString(const std::string& key, const std::string& defaultValue = "");

  void setBool(const std::string& key, bool value);
  void setInt(const std::string& key, int value);
  void setFloat(const std::string& key, float value);
  void setDouble(const std::string& key, double value);
  void setString(const std::string& key, const std::string& value);

  bool hasKey(const std::string& key);
  void remove(const std::string& key);
  // Writes the file now (atomically). Values set since the last flush are lost on a crash.
  bool flush();
  // Forgets what is in memory so the next read loads the file again (a restart, in tests).
  void reload();

  // "settings.xml" in the writable directory.
  std::string filePath() const;

 private:
  Settings() = default;
  void ensureLoaded();
  // The stored text of `key`, or null.
  const std::string* find(const std::string& key);
  bool loaded_ = false;
  // The file the values in memory came from (the writable folder may move between tests).
  std::string loadedPath_;
  std::map<std::string, std::string> values_;
};

}  // namespace engine
