// Settings: the key/value store behind the game's switches and progress flags, kept as a small
// XML file ("settings.xml") in the writable directory and replaced atomically on every flush.
//
// File format:
//   <?xml version="1.0" encoding="UTF-8"?>
//   <settings>
//     <value key="musicXml" text="true"/>
//     <value key="missionLockInfo01" text="3"/>
//   </settings>
// The text is an attribute because element text made only of spaces would not survive parsing.
// Every value is kept as text; the typed getters convert and fall back to their default when the
// text does not read as that type.
#include "engine/io/Settings.h"

#include <tinyxml2.h>

#include <charconv>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/io/FileUtils.h"

namespace engine {
namespace {

constexpr const char* fileName = "settings.xml";

template <class Number>
std::string formatNumber(Number value) {
  char buffer[64];
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  if (error != std::errc()) return "0";
  return std::string(buffer, end);
}

template <class Number>
bool parseNumber(const std::string& text, Number& value) {
  const char* begin = text.data();
  const char* end = begin + text.size();
  auto [stop, error] = std::from_chars(begin, end, value);
  return error == std::errc() && stop == end;
}

// Attribute text that reads back byte for byte: control characters (a parser would turn a carriage
// return into a line feed) are written as character references.
void appendAttribute(std::string& out, const std::string& text) {
  for (char c : text) {
    auto byte = static_cast<unsigned char>(c);
    if (c == '&')
      out += "&amp;";
    else if (c == '<')
      out += "&lt;";
    else if (c == '>')
      out += "&gt;";
    else if (c == '"')
      out += "&quot;";
    else if (byte == 0)
      continue;  // not representable in XML
    else if (byte < 0x20)
      out += "&#" + std::to_string(byte) + ";";
    else
      out += c;
  }
}

// Temporary files of flushes that a crash interrupted: "settings.xml.tmp-XXXXXX".
void removeLeftoverTemporaries(const std::string& path) {
  namespace fs = std::filesystem;
  fs::path target(path);
  std::string prefix = target.filename().string() + ".tmp-";
  std::error_code error;
  fs::directory_iterator entries(target.parent_path(), error);
  if (error) return;
  for (const fs::directory_entry& entry : entries) {
    if (entry.path().filename().string().rfind(prefix, 0) == 0) fs::remove(entry.path(), error);
  }
}

}  // namespace

Settings& Settings::getInstance() {
  static Settings instance;
  return instance;
}

std::string Settings::filePath() const {
  return FileUtils::getInstance().getWritablePath() + fileName;
}

void Settings::ensureLoaded() {
  std::string path = filePath();
  // A test (or the host) that moves the writable folder gets that folder's settings.
  if (loaded_ && path == loadedPath_) return;
  loaded_ = true;
  loadedPath_ = path;
  values_.clear();
  removeLeftoverTemporaries(path);

  std::error_code error;
  if (!std::filesystem::exists(path, error)) return;  // first start: every value is its default
  std::optional<std::string> text = FileUtils::readFile(path);
  tinyxml2::XMLDocument document;
  const tinyxml2::XMLElement* root = nullptr;
  if (text && document.Parse(text->data(), text->size()) == tinyxml2::XML_SUCCESS)
    root = document.FirstChildElement("settings");
  if (!root) {
    // The damaged file is kept beside the new one rather than silently overwritten by the
    // next flush.
    if (text) FileUtils::writeFileAtomically(path + ".damaged", *text);
    log("Settings: %s is unreadable; using defaults (copy kept as %s.damaged)", path.c_str(),
        fileName);
    return;
  }
  for (const tinyxml2::XMLElement* entry = root->FirstChildElement("value"); entry;
       entry = entry->NextSiblingElement("value")) {
    const char* key = entry->Attribute("key");
    if (!key) continue;
    const char* value = entry->Attribute("text");
    values_[key] = value ? value : "";
  }
}

const std::string* Settings::find(const std::string& key) {
  ensureLoaded();
  auto found = values_.find(key);
  return found == values_.end() ? nullptr : &found->second;
}

bool Settings::getBool(const std::string& key, bool defaultValue) {
  const std::string* text = find(key);
  if (!text) return defaultValue;
  if (*text == "true") return true;
  if (*text == "false") return false;
  return defaultValue;
}

int Settings::getInt(const std::string& key, int defaultValue) {
  const std::string* text = find(key);
  int value = 0;
  return text && parseNumber(*text, value) ? value : defaultValue;
}

float Settings::getFloat(const std::string& key, float defaultValue) {
  const std::string* text = find(key);
  float value = 0;
  return text && parseNumber(*text, value) ? value : defaultValue;
}

double Settings::getDouble(const std::string& key, double defaultValue) {
  const std::string* text = find(key);
  double value = 0;
  return text && parseNumber(*text, value) ? value : defaultValue;
}

std::string Settings::getString(const std::string& key, const std::string& defaultValue) {
  const std::string* text = find(key);
  return text ? *text : defaultValue;
}

void Settings::setBool(const std::string& key, bool value) {
  setString(key, value ? "true" : "false");
}

void Settings::setInt(const std::string& key, int value) { setString(key, formatNumber(value)); }

void Settings::setFloat(const std::string& key, float value) {
  setString(key, formatNumber(value));
}

void Settings::setDouble(const std::string& key, double value) {
  setString(key, formatNumber(value));
}

void Settings::setString(const std::string& key, const std::string& value) {
  ensureLoaded();
  values_[key] = value;
}

bool Settings::hasKey(const std::string& key) { return find(key) != nullptr; }

void Settings::remove(const std::string& key) {
  ensureLoaded();
  values_.erase(key);
}

bool Settings::flush() {
  ensureLoaded();
  std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<settings>\n";
  for (const auto& [key, value] : values_) {
    text += "  <value key=\"";
    appendAttribute(text, key);
    text += "\" text=\"";
    appendAttribute(text, value);
    text += "\"/>\n";
  }
  text += "</settings>\n";
  return FileUtils::writeFileAtomically(loadedPath_, text);
}

void Settings::reload() {
  loaded_ = false;
  loadedPath_.clear();
  values_.clear();
}

}  // namespace engine
