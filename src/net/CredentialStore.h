// CredentialStore: the protected storage of the stored login's password. On the desktop it is
// one file per account in a folder of the writable directory that only the owner may read
// (never inside the game's resources, never in "userInf.bin").
#pragma once

#include <string>

class CredentialStore {
 public:
  // Keeps `password` for `account` (replacing an older one); false when it cannot be written.
  static bool store(const std::string& account, const std::string& password);
  // The password kept for `account`, or empty.
  static std::string load(const std::string& account);
  static void remove(const std::string& account);
  // The folder of the stored passwords.
  static std::string folder();
};
