// Tests of the device files: first start, the stored login round trip with the password kept
// out of the file, old files that still hold a password, short and damaged files read safely,
// and the bounds of the text fields.
#include "net/CFileManager.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "engine/core/Ref.h"
#include "engine/io/FileUtils.h"
#include "net/CredentialStore.h"
#include "net/NetSettings.h"
#include "tests/support/GameFiles.h"

namespace {

class CFileManagerTest : public ::testing::Test {
 protected:
  // The settings file is read into an autoreleased dictionary; no frame drains it here.
  void TearDown() override { engine::AutoreleasePool::getInstance().drain(); }
  CFileManager* files() { return CFileManager::instance(); }
  std::string bytesOf(const std::string& path) {
    return engine::FileUtils::readFile(path).value_or("<missing>");
  }
  static mode_t modeOf(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? (info.st_mode & 0777) : 0;
  }
  // The 260-byte record an older client wrote: both texts scrambled in the file.
  static std::string oldRecord(unsigned flag, std::string account, std::string password) {
    const CFileManager::KeyTable& keys = NetSettings::get().scrambleKeys;
    CFileManager::Makecode(account, keys);
    CFileManager::Makecode(password, keys);
    std::string record(CFileManager::kUserInfBytes, '\0');
    record[0] = static_cast<char>(flag);
    record.replace(4, account.size(), account);
    record.replace(132, password.size(), password);
    return record;
  }

  testing_support::GameFiles game_;
};

TEST_F(CFileManagerTest, FirstStartCreatesBothFilesWithTheirDefaults) {
  const CFileManager::tagUserInf login = files()->readUserInf();
  EXPECT_EQ(login.savedFlag, 0u);
  EXPECT_EQ(login.account, NetSettings::get().placeholderAccount);
  EXPECT_EQ(bytesOf(CFileManager::userInfPath()).size(), CFileManager::kUserInfBytes);

  const CFileManager::tagVerCfg version = files()->readVersion();
  EXPECT_EQ(version.account, "hehe");
  EXPECT_EQ(version.noticeVersion, 0u);
  EXPECT_EQ(bytesOf(CFileManager::verCfgPath()).size(), CFileManager::kVerCfgBytes);

  ASSERT_TRUE(files()->writeVersion("bob", 7));
  EXPECT_EQ(files()->readVersion().noticeVersion, 7u);
  EXPECT_EQ(files()->readVersion().account, "bob");
}

TEST_F(CFileManagerTest, ThePasswordGoesToProtectedStorageNotIntoTheFile) {
  ASSERT_TRUE(files()->writeUserInf(1, "player01", "pa&ss=word"));
  const std::string file = bytesOf(CFileManager::userInfPath());
  ASSERT_EQ(file.size(), CFileManager::kUserInfBytes);
  EXPECT_EQ(file.find("player01"), std::string::npos);  // scrambled
  EXPECT_EQ(file.substr(132), std::string(128, '\0'));  // no password in the file
  EXPECT_EQ(file.find("pa&ss"), std::string::npos);
  EXPECT_EQ(modeOf(CredentialStore::folder()), 0700u);

  CFileManager::freeInstance();
  CFileManager::tagUserInf login = files()->readUserInf();
  EXPECT_EQ(login.savedFlag, 1u);
  EXPECT_EQ(login.account, "player01");
  EXPECT_EQ(login.password, "pa&ss=word");

  // Saved without the password: the one kept before goes too.
  ASSERT_TRUE(files()->writeUserInf(1, "player01", ""));
  EXPECT_EQ(files()->readUserInf().password, "");
}

TEST_F(CFileManagerTest, AnOldFilesPasswordIsReadAndMovedOutAtTheNextWrite) {
  ASSERT_TRUE(engine::FileUtils::writeFileAtomically(CFileManager::userInfPath(),
                                                     oldRecord(1, "oldie", "secret")));
  CFileManager::tagUserInf login = files()->readUserInf();
  EXPECT_EQ(login.account, "oldie");
  EXPECT_EQ(login.password, "secret");

  ASSERT_TRUE(files()->writeUserInf(login.savedFlag, login.account, login.password));
  EXPECT_EQ(bytesOf(CFileManager::userInfPath()).substr(132), std::string(128, '\0'));
  EXPECT_EQ(files()->readUserInf().password, "secret");
}

TEST_F(CFileManagerTest, ShortOrDamagedFilesReadAsBoundedTexts) {
  struct Case {
    const char* what;
    std::string bytes;
    unsigned flag;
    std::size_t accountLength;
  };
  const Case cases[] = {
      {"empty", "", 0, 0},
      {"cut inside the flag", std::string("\x01\x00", 2), 1, 0},
      {"cut inside the account", oldRecord(1, "abcdefgh", "").substr(0, 8), 1, 4},
      {"no terminators at all", std::string(CFileManager::kUserInfBytes, '\x7f'), 0x7f7f7f7f, 127},
      {"too long", oldRecord(1, "bob", "") + std::string(100, 'x'), 1, 3},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(engine::FileUtils::writeFileAtomically(CFileManager::userInfPath(), c.bytes));
    const CFileManager::tagUserInf login = files()->readUserInf();
    EXPECT_EQ(login.savedFlag, c.flag) << c.what;
    EXPECT_EQ(login.account.size(), c.accountLength) << c.what;
    EXPECT_LE(login.password.size(), 127u) << c.what;
  }
  ASSERT_TRUE(engine::FileUtils::writeFileAtomically(CFileManager::verCfgPath(), "ab"));
  EXPECT_EQ(files()->readVersion().account, "ab");
  EXPECT_EQ(files()->readVersion().noticeVersion, 0u);
}

TEST_F(CFileManagerTest, AccountsThatCannotBeStoredWholeAreRefused) {
  const CFileManager::KeyTable& keys = NetSettings::get().scrambleKeys;
  const std::string longest(127, 'a');
  ASSERT_TRUE(files()->writeUserInf(1, longest, ""));
  const std::string file = bytesOf(CFileManager::userInfPath());
  EXPECT_EQ(file[4 + 127], '\0');  // the terminator fills the last byte of the field
  EXPECT_EQ(files()->readUserInf().account, longest);

  // Refused, and the stored login stays as it was.
  const std::string zeroByte(1, static_cast<char>(keys[0] & 0xff));
  for (const std::string& account : {std::string(128, 'a'), zeroByte + "x"}) {
    EXPECT_FALSE(files()->writeUserInf(1, account, "pw"));
    EXPECT_EQ(files()->readUserInf().account, longest);
  }
}

}  // namespace
