// Fuzz target: the two device files of the client ("userInf.bin", "VerCfg.bin") with any
// bytes. Reading never crashes or reads past the record, texts stay inside their fields, and
// what was read, written again, reads back the same.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "FuzzFolder.h"
#include "engine/core/Ref.h"
#include "net/CFileManager.h"
#include "net/NetSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool settings = [] {
    fuzzing::writeScratch("client_settings.plist",
                          "<plist><dict><key>scrambleKeys</key><array><string>19</string>"
                          "<string>7</string><string>250</string><string>0</string>"
                          "<string>66</string><string>128</string><string>3</string></array>"
                          "<key>placeholderAccount</key><string>guest</string></dict></plist>");
    NetSettings::get();  // read once, before the leak checks of the runs begin
    engine::AutoreleasePool::getInstance().drain();
    return true;
  }();
  (void)settings;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  fuzzing::writeScratch("userInf.bin", bytes);
  fuzzing::writeScratch("VerCfg.bin", bytes);
  CFileManager& files = *CFileManager::instance();

  const CFileManager::tagUserInf login = files.readUserInf();
  if (login.account.size() >= CFileManager::kTextField) std::abort();
  if (files.writeUserInf(login.savedFlag, login.account, "")) {
    const CFileManager::tagUserInf again = files.readUserInf();
    if (again.savedFlag != login.savedFlag || again.account != login.account) std::abort();
  }

  const CFileManager::tagVerCfg version = files.readVersion();
  if (version.account.size() >= CFileManager::kTextField) std::abort();
  if (!files.writeVersion(version.account, version.noticeVersion)) std::abort();
  const CFileManager::tagVerCfg again = files.readVersion();
  if (again.account != version.account || again.noticeVersion != version.noticeVersion)
    std::abort();
  engine::AutoreleasePool::getInstance().drain();
  return 0;
}
