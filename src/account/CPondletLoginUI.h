// CPondletLoginUI: the publisher login screen (layer 2), used on the publisher's channels. The
// own login screen's frame and panels with e-mail accounts of the publisher platform: quick
// registration, the publisher's login before the game server's, the registration-success panel
// and the Facebook login through the platform. The game server knows an e-mail account as
// "<e-mail>@pondlet".
#pragma once

#include "account/CLoginUI.h"

class CPondletLoginUI : public CLoginUI {
 public:
  static CPondletLoginUI* create() { return engine::createObject<CPondletLoginUI>(); }
  void handleEvents(int eventId, void* data) override;

  bool isLoginAfterQuickRegister() const { return loginAfterQuickRegister_; }
  // The game server's name of a publisher e-mail account.
  static std::string serverAccount(const std::string& email);

 protected:
  unsigned accountLength() const override { return 30; }
  unsigned passwordLength() const override { return 12; }
  void buildStartView(engine::Node* view) override;
  void refreshStartView() override;
  void onStart() override;
  void onLoginConfirm() override;
  void onRegisterConfirm() override;
  void onLoginSucceeded() override;
  void onRegistered(int status) override;
  void beforePanelOpens() override { recordPreferredKind(false); }
  void subscribeEvents() override;
  // E-mail accounts come from the publisher: no device account.
  void requestDeviceAccount() override {}

 private:
  // Data-centre integer 15: the account kind the next requests name.
  static void recordPreferredKind(bool facebook);
  void onQuickRegister();
  void onFacebook();
  void onEnterGame();
  void loginToGameServer();
  void registerWithGameServer();
  void showRegisterSuccess();
  void registerFacebookAccount();

  bool loginAfterQuickRegister_ = false;
  // Set from the Facebook button until the next e-mail login: the registration and login
  // replies then belong to the Facebook account.
  bool facebook_ = false;
};
