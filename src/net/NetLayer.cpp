// NetLayer: the shell's network hand-over on top of CNetDelegate (see NetLayer.h).
#include "net/NetLayer.h"

#include <memory>

#include "app/CLogicNetSeam.h"
#include "app/Platform.h"
#include "net/CAppDataRecive.h"
#include "net/CFileManager.h"
#include "net/CNetDelegate.h"
#include "net/NetSettings.h"

namespace {

class NetLogicSeam : public CLogicNetSeam {
 public:
  void checkVersion(int accountType, int channelType) override {
    CNetDelegate::getInst()->requestCheckVersion(accountType, channelType);
  }

  // The same platform account as the stored login logs in; another one registers first (the
  // registration reply then logs in).
  void loginWithPlatformAccount() override {
    Platform* platform = PlatformMgr::getInstance().getPlatform();
    const std::string account = platform->getAccount();
    const int kind = platform->getAccountType();
    CNetDelegate* net = CNetDelegate::getInst();
    if (account == CFileManager::instance()->readUserInf().account) {
      net->LoginReq(account, platform->getPassword(), kind, platform->getSessionId());
    } else {
      net->registerReq(NetSettings::get().deviceId, account, platform->getPassword(), kind,
                       platform->getChannelType());
    }
  }

  std::string clientVersionForShow() override {
    return CNetDelegate::getInst()->getClientVerForShow();
  }

  void clearOutstandingRequests() override { CAppDataRecive::delAlAcId(); }
};

}  // namespace

void installNetworkLayer() {
  // Read again on first use, once the search paths lead to the settings file.
  NetSettings::reload();
  // A hand-over installed before the launch (a test's recorder) stays.
  if (!CLogicNetSeam::get()) CLogicNetSeam::install(std::make_unique<NetLogicSeam>());
}
