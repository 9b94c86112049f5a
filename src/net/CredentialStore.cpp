// CredentialStore: owner-only files holding stored passwords (see CredentialStore.h).
#include "net/CredentialStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "engine/core/Log.h"
#include "engine/io/FileUtils.h"

namespace {

// The account in hexadecimal, so that no account text can name another path.
std::string pathFor(const std::string& account) {
  std::string name;
  static constexpr char hex[] = "0123456789abcdef";
  for (unsigned char c : account) {
    name += hex[c >> 4];
    name += hex[c & 15];
  }
  return CredentialStore::folder() + (name.empty() ? "-" : name);
}

bool writeAll(int descriptor, const std::string& bytes) {
  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t step = ::write(descriptor, bytes.data() + written, bytes.size() - written);
    if (step <= 0) return false;
    written += static_cast<std::size_t>(step);
  }
  return ::fsync(descriptor) == 0;
}

}  // namespace

std::string CredentialStore::folder() {
  return engine::FileUtils::getInstance().getWritablePath() + "credentials/";
}

bool CredentialStore::store(const std::string& account, const std::string& password) {
  const std::string dir = folder();
  ::mkdir(dir.c_str(), 0700);
  ::chmod(dir.c_str(), 0700);
  const std::string target = pathFor(account);
  const std::string temporary = target + ".tmp";
  // Created owner-only from the start: the password is never readable by others, not even for
  // the moment between creating and restricting the file.
  const int descriptor = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (descriptor < 0) {
    engine::log("CredentialStore: cannot write in %s", dir.c_str());
    return false;
  }
  const bool written = writeAll(descriptor, password);
  ::close(descriptor);
  if (!written || std::rename(temporary.c_str(), target.c_str()) != 0) {
    std::remove(temporary.c_str());
    engine::log("CredentialStore: cannot write in %s", dir.c_str());
    return false;
  }
  return true;
}

std::string CredentialStore::load(const std::string& account) {
  return engine::FileUtils::readFile(pathFor(account)).value_or("");
}

void CredentialStore::remove(const std::string& account) { std::remove(pathFor(account).c_str()); }
