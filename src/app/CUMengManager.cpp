// CUMengManager: holds the installed analytics back end (see CUMengManager.h).
#include "app/CUMengManager.h"

CUMengManager* CUMengManager::getInstance() {
  static CUMengManager manager;
  return &manager;
}

void CUMengManager::setFunc(std::unique_ptr<CUMengFunc> func) { func_ = std::move(func); }

CUMengFunc* CUMengManager::getFunc() {
  if (!func_) func_ = std::make_unique<CUMengFunc>();
  return func_.get();
}
