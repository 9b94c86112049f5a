// CAppDataRecive: the outstanding-request list (see CAppDataRecive.h).
#include "net/CAppDataRecive.h"

#include <algorithm>

namespace {
std::vector<unsigned>& outstanding() {
  static std::vector<unsigned> ids;
  return ids;
}
}  // namespace

void CAppDataRecive::addAcId(unsigned id) { outstanding().push_back(id); }

void CAppDataRecive::delAcById(unsigned id) {
  std::vector<unsigned>& ids = outstanding();
  auto found = std::find(ids.begin(), ids.end(), id);
  if (found != ids.end()) ids.erase(found);
}

void CAppDataRecive::delAlAcId() { outstanding().clear(); }

const std::vector<unsigned>& CAppDataRecive::getAllAcId() { return outstanding(); }
