// CFileManager: the two small device files of the client in the writable directory:
// "userInf.bin" (the stored login, 260 bytes) and "VerCfg.bin" (the last notice shown, 132
// bytes). Fixed little-endian records without header; text fields NUL-terminated in their
// width. The account of "userInf.bin" is scrambled with the key table of the settings; its
// password field is written empty, the password going to the protected CredentialStore.
#pragma once

#include <array>
#include <string>

class CFileManager {
 public:
  static constexpr std::size_t kUserInfBytes = 260;
  static constexpr std::size_t kVerCfgBytes = 132;
  static constexpr std::size_t kTextField = 128;  // texts hold at most 127 bytes

  struct tagUserInf {
    unsigned savedFlag = 0;  // 1: a login is stored for automatic use
    std::string account;
    std::string password;  // empty when the player chose not to save it
  };
  struct tagVerCfg {
    std::string account;
    unsigned noticeVersion = 0;
  };
  using KeyTable = std::array<int, 7>;

  static CFileManager* instance();
  static void freeInstance();

  static bool checkFileIsExit(const std::string& fullPath);

  // Writes "userInf.bin" (a temporary file renamed over the old one, so a kill mid-write
  // leaves the old file whole). Refuses, with a log line, an account longer than 127 bytes or
  // one that would scramble to a zero byte (it would read back cut short).
  bool writeUserInf(unsigned flag, const std::string& account, const std::string& password);
  // The stored login; a missing file is first written with flag 0 and the placeholder login.
  // A short or damaged file reads as zeros where it has no bytes, each text bounded by its field.
  tagUserInf readUserInf();
  bool writeVersion(const std::string& account, unsigned noticeVersion);
  tagVerCfg readVersion();

  // Scramble and unscramble the bytes of `text` (the same operation).
  static void Makecode(std::string& text, const KeyTable& keys);
  static void Cutecode(std::string& text, const KeyTable& keys);
  static char MakeXORcodeChar(char byte, int key);

  static std::string userInfPath();
  static std::string verCfgPath();

 private:
  CFileManager() = default;
};
