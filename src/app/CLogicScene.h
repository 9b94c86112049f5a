// CLogicScene: the start-up logic state. It initialises and logs in the platform account,
// sends the version check and, on its reply (event 1), either reports the failure, asks for an
// update, or takes the login decision: a login screen or the login with the platform account.
#pragma once

#include "app/CGameSence.h"
#include "net/EventIds.h"

class CLogicScene : public CGameSence {
 public:
  static CLogicScene* create() { return engine::createObject<CLogicScene>(); }
  ~CLogicScene() override;
  bool init() override;
  void handleEvents(int eventId, void* data) override;

  // The logic scene alive now, or null (platform callbacks may arrive after it is gone).
  static CLogicScene* current();

 private:
  void checkVersion();
  void onPlatformReady();
  void loginDecision();
};
