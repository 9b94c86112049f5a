// CFileManager: reading and writing the stored login and the notice version (see CFileManager.h).
#include "net/CFileManager.h"

#include <cstring>
#include <algorithm>
#include <filesystem>
#include <memory>

#include "engine/core/Log.h"
#include "engine/io/FileUtils.h"
#include "net/CredentialStore.h"
#include "net/NetSettings.h"

namespace {

// Keeps the stored login and the last notice version in two fixed-size binary records. Writers
// start from a zero-filled string, place integers and texts at fixed offsets and replace the whole
// file; readers load the file into a record of the expected size and take the fields from the same
// offsets. The login record has its flag at 0, the account at 4 and the password field at 132; the
// notice record has the account at 0 and the version at 128. A reader that finds no file first
// writes a default one, so reading can also write.
constexpr const char* kUserInfName = "userInf.bin";
constexpr const char* kVerCfgName = "VerCfg.bin";
constexpr const char* kDefaultNoticeAccount = "hehe";

std::unique_ptr<CFileManager>& slot() {
  static std::unique_ptr<CFileManager> manager;
  return manager;
}

// Lowest byte first, whatever the machine's own order: 258 (0x0102) is stored as 02 01 00 00.
void putUnsigned(std::string& record, std::size_t offset, unsigned value) {
  for (int i = 0; i < 4; ++i) record[offset + i] = static_cast<char>((value >> (8 * i)) & 0xff);
}

// The cast to unsigned char keeps a byte such as 0x80 from being sign-extended and setting the
// higher bits of the result.
unsigned getUnsigned(const std::string& record, std::size_t offset) {
  unsigned value = 0;
  for (int i = 0; i < 4; ++i)
    value |= unsigned(static_cast<unsigned char>(record[offset + i])) << (8 * i);
  return value;
}

// The text of the field at `offset`: up to its first zero byte, never past the field.
std::string getText(const std::string& record, std::size_t offset) {
  const char* field = record.data() + offset;
  // The search stops at the field's width, so a damaged field without a zero byte gives its first
  // 127 bytes and does not run into the next field.
  const void* zero = std::memchr(field, 0, CFileManager::kTextField);
  const std::size_t length =
      zero ? static_cast<const char*>(zero) - field : CFileManager::kTextField - 1;
  return std::string(field, length);
}

// Writes no terminator itself: it relies on a zero-filled record and leaves at least the last of
// the 128 bytes untouched.
void putText(std::string& record, std::size_t offset, const std::string& text) {
  std::memcpy(&record[offset], text.data(), std::min(text.size(), CFileManager::kTextField - 1));
}

// The whole file at `path` as a record of `size` bytes: zeros where the file has no bytes.
std::string readRecord(const std::string& path, std::size_t size) {
  std::string record(size, '\0');
  if (std::optional<std::string> bytes = engine::FileUtils::readFile(path)) {
    std::memcpy(record.data(), bytes->data(), std::min(bytes->size(), size));
    if (bytes->size() != size) {
      engine::log("CFileManager: %s has %zu bytes instead of %zu", path.c_str(), bytes->size(),
                  size);
    }
  }
  return record;
}

}  // namespace

CFileManager* CFileManager::instance() {
  // A call after freeInstance builds a new manager, so pointers obtained before it must not be
  // kept. The private constructor is why std::make_unique cannot be used here.
  if (!slot()) slot().reset(new CFileManager());
  return slot().get();
}

void CFileManager::freeInstance() { slot().reset(); }

bool CFileManager::checkFileIsExit(const std::string& fullPath) {
  std::error_code error;
  // With the error_code overload a failed lookup gives false instead of throwing; a directory
  // gives false too.
  return std::filesystem::is_regular_file(fullPath, error);
}

std::string CFileManager::userInfPath() {
  return engine::FileUtils::getInstance().getWritablePath() + kUserInfName;
}

std::string CFileManager::verCfgPath() {
  return engine::FileUtils::getInstance().getWritablePath() + kVerCfgName;
}

char CFileManager::MakeXORcodeChar(char byte, int key) {
  // Only the low 8 bits of the key count: byte 0x41 with key 0x103 gives 0x41 ^ 0x03 = 0x42.
  return static_cast<char>(static_cast<unsigned char>(byte) ^ (key & 0xff));
}

void CFileManager::Makecode(std::string& text, const KeyTable& keys) {
  // The key depends on the position, byte 7 using keys[0] again, so a text must be unscrambled
  // from its first byte.
  for (std::size_t i = 0; i < text.size(); ++i) text[i] = MakeXORcodeChar(text[i], keys[i % 7]);
}

void CFileManager::Cutecode(std::string& text, const KeyTable& keys) { Makecode(text, keys); }

bool CFileManager::writeUserInf(unsigned flag, const std::string& account,
                                const std::string& password) {
  const KeyTable& keys = NetSettings::get().scrambleKeys;
  std::string scrambled = account;
  Makecode(scrambled, keys);
  // The test runs on the scrambled text, where a byte equal to the low 8 bits of its key has
  // become zero and would end the field early.
  if (account.size() >= kTextField || scrambled.find('\0') != std::string::npos) {
    engine::log(
        "CFileManager: the account cannot be stored (%zu bytes or a byte that scrambles "
        "to zero); the login is not saved",
        account.size());
    return false;
  }
  std::string record(kUserInfBytes, '\0');
  putUnsigned(record, 0, flag);
  putText(record, 4, scrambled);
  // The password field stays empty: the password itself goes to the protected storage.
  if (!password.empty()) {
    // Stored before the file is written, so when this fails the old file still stands.
    if (!CredentialStore::store(account, password)) return false;
  } else {
    // Needed because readUserInf asks the store whenever the file's password field is empty.
    CredentialStore::remove(account);
  }
  return engine::FileUtils::writeFileAtomically(userInfPath(), record);
}

CFileManager::tagUserInf CFileManager::readUserInf() {
  const std::string path = userInfPath();
  if (!checkFileIsExit(path)) {
    const NetSettings& settings = NetSettings::get();
    writeUserInf(0, settings.placeholderAccount, settings.placeholderPassword);
  }
  const std::string record = readRecord(path, kUserInfBytes);
  const KeyTable& keys = NetSettings::get().scrambleKeys;
  tagUserInf login;
  login.savedFlag = getUnsigned(record, 0);
  login.account = getText(record, 4);
  // Must come before the load below, which looks the password up by the plain account.
  Cutecode(login.account, keys);
  // A file of an older client still holds the password; it moves to the protected storage at
  // the next write, which leaves the field empty.
  login.password = getText(record, 132);
  Cutecode(login.password, keys);
  if (login.password.empty()) login.password = CredentialStore::load(login.account);
  return login;
}

bool CFileManager::writeVersion(const std::string& account, unsigned noticeVersion) {
  if (account.size() >= kTextField) {
    engine::log("CFileManager: an account of %zu bytes does not fit the notice file",
                account.size());
    return false;
  }
  std::string record(kVerCfgBytes, '\0');
  putText(record, 0, account);
  putUnsigned(record, 128, noticeVersion);
  return engine::FileUtils::writeFileAtomically(verCfgPath(), record);
}

CFileManager::tagVerCfg CFileManager::readVersion() {
  const std::string path = verCfgPath();
  if (!checkFileIsExit(path)) writeVersion(kDefaultNoticeAccount, 0);
  const std::string record = readRecord(path, kVerCfgBytes);
  tagVerCfg version;
  version.account = getText(record, 0);
  version.noticeVersion = getUnsigned(record, 128);
  return version;
}
