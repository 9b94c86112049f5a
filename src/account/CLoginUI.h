// CLoginUI: the own login screen (layer 1). It offers the stored login, or a device account
// with a random password for a first start, and the login and registration panels; a login
// that succeeds is stored in "userInf.bin". CPondletLoginUI builds on it for the publisher.
#pragma once

#include <string>

#include "app/CBaseUI.h"

class CCButton;
namespace engine {
class EditBox;
class LabelTTF;
class Sprite;
}  // namespace engine

class CLoginUI : public CBaseUI {
 public:
  enum Tag {
    kMenuFrameTag = 10,
    kExistingAccountTag = 11,
    kChangeAccountTag = 12,
    kRegisterTag = 13,
    kStartViewTag = 20,
    kAccountLineTag = 21,
    kStartTag = 22,
    kQuickRegisterTag = 23,
    kFacebookTag = 24,
    kCaptionTag = 25,
    kRegisterPanelTag = 30,
    kLoginPanelTag = 31,
    kSuccessPanelTag = 32,
    // Inside each panel.
    kCloseTag = 40,
    kAccountBoxTag = 41,
    kPasswordBoxTag = 42,
    kConfirmTag = 43,
    kSavePasswordTag = 44,
    kEnterTag = 45,
  };
  static constexpr float kSlideSeconds = 0.5f;
  static constexpr int kButtonPriority = -129;

  static CLoginUI* create() { return engine::createObject<CLoginUI>(); }
  bool init() override;
  void handleEvents(int eventId, void* data) override;
  void backCall(engine::Ref* sender) override;

  // The main view: both panels hidden, the start view shown.
  void loadDynamicUI();

  const std::string& getCurrentAccount() const { return currentAccount_; }
  const std::string& getCurrentPassword() const { return currentPassword_; }
  bool isSavePassword() const { return savePassword_; }

  // The default password of a device account: seven digits, 1000000 to 1899999, drawn from
  // the platform's secure random source.
  static std::string defaultPassword();

 protected:
  // What differs on the publisher screen.
  virtual const char* sheetName() const { return "register_login.plist"; }
  virtual unsigned accountLength() const { return 10; }
  virtual unsigned passwordLength() const { return 10; }
  virtual void buildStartView(engine::Node* view);
  virtual void refreshStartView();
  virtual void onStart();
  virtual void onLoginConfirm();
  virtual void onRegisterConfirm();
  virtual void onLoginSucceeded();
  virtual void onRegistered(int status);
  // Before a button of the menu frame opens its panel.
  virtual void beforePanelOpens() {}
  virtual void subscribeEvents();
  // A first start without a stored login asks the server for a device account.
  virtual void requestDeviceAccount();

  // Shared pieces.
  CCButton* addButton(engine::Node* parent, const std::string& normal, const std::string& pressed,
                      float x, float y, int tag, void (CLoginUI::*action)());
  void openPanel(int panelTag);
  void closePanel();
  // The boxes of a panel: false (after the prompt) when one is empty.
  bool readBoxes(int panelTag, std::string& account, std::string& password);
  // The account checks of the registration panel: a space, a word of the name filter.
  static bool accountAcceptable(const std::string& account);
  static void prompt(const char* key);
  void storeLogin(const std::string& account);
  void setAccountLine(const char* key);
  engine::EditBox* box(int panelTag, int tag);

  bool hasSavedLogin_ = false;
  std::string savedAccount_;
  std::string savedPassword_;
  std::string currentAccount_;
  std::string currentPassword_;
  bool savePassword_ = true;
  bool frameAway_ = false;

 private:
  void buildPanel(int panelTag, void (CLoginUI::*confirm)(), bool withSaveBox);
  void toggleSavePassword();
  void openLoginPanel();
  void openRegisterPanel();
};
