// CUMengManager: the analytics facade. Game code reports levels, purchases, the player's account
// and shares to the CUMengFunc it holds; the base CUMengFunc does nothing, the Android start-up
// installs UMengSub.
#pragma once

#include <memory>
#include <string>

class CUMengFunc {
 public:
  virtual ~CUMengFunc() = default;
  virtual void initUMeng() {}
  virtual void setPlayerAccount(int accountId, int accountType, int level, int gender, int age) {}
  virtual void startLevel(int mission) {}
  virtual void finishLevel(int mission) {}
  virtual void failLevel(int mission) {}
  virtual void buyCoin(double money, int coins, double price) {}
  virtual void share(const std::string& text, const std::string& image, const std::string& url) {}
};

class CUMengManager {
 public:
  static CUMengManager* getInstance();
  // Installs `func` (null puts the do-nothing base back).
  void setFunc(std::unique_ptr<CUMengFunc> func);
  CUMengFunc* getFunc();

 private:
  CUMengManager() = default;
  std::unique_ptr<CUMengFunc> func_;
};
