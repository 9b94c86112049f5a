// UMengSub: the Android analytics back end; each report becomes a call of a static method of
// the application's main Java class, which hands it to the UMeng service.
#pragma once

#include "app/CUMengManager.h"

class UMengSub : public CUMengFunc {
 public:
  void initUMeng() override;
  void setPlayerAccount(int accountId, int accountType, int level, int gender, int age) override;
  void startLevel(int mission) override;
  void finishLevel(int mission) override;
  void failLevel(int mission) override;
  void buyCoin(double money, int coins, double price) override;
  // The share board takes the text and the address; the picture argument is not passed on.
  void share(const std::string& text, const std::string& image, const std::string& url) override;
};
