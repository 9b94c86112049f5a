// StoryCartoonUI: the introductory comic the role-creation screen plays before a new player makes
// a role. Four pages, each assembled panel by panel with slides, pops and bounces on a darkened
// screen, then the registered completion callback. It takes no input and runs on scheduled time,
// scaled by the "ANISPEED" text of the string table.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/CBaseUI.h"

namespace engine {
class Sprite;
}

class StoryCartoonUI : public CBaseUI {
 public:
  static constexpr int kPageCount = 4;
  static constexpr float kMargin = 18.3f;
  static constexpr float kPageEndSeconds = 1.2f;

  static StoryCartoonUI* create() { return engine::createObject<StoryCartoonUI>(); }
  bool init() override;

  // The comic's time scale: "ANISPEED" read as a number; 1.0 when it is missing, not a number,
  // or not positive (a scale of 0 would stop every timer and the comic would never end).
  static float animationSpeed(const char* text);

  void show(bool flag) override;
  void show();
  template <class T>
  void setShowOverCallback(T* object, void (T::*operation)()) {
    showOver_ = [object, operation] { (object->*operation)(); };
  }
  void startDelayTime();
  void delayTimeCallback();

  // A panel from a file or from the comic's sheet, anchored at its top-left corner, on the page.
  engine::Sprite* deSprite(const std::string& file);
  engine::Sprite* deSpriteWithFrameName(const std::string& frame);

  void showStoryCartoon1();
  void showStoryCartoon2();
  void showStoryCartoon3();
  void showStoryCartoon4();

  int getNextPage() const { return nextPage_; }
  engine::Node* getPage() const { return page_; }
  engine::Sprite* getMask() const { return mask_; }

 private:
  // One step of a page: what it shows, then how long until the next step starts.
  struct Step {
    std::function<void()> show;
    float wait = 0;
  };
  void playSteps(std::vector<Step> steps);
  void runStep(std::size_t index);
  // Panel `number` of page `page` ("story_cartoon%02d_%02d.png").
  engine::Sprite* panel(int page, int number);
  static std::string panelName(int page, int number);

  engine::Size win_;
  int nextPage_ = 1;
  engine::Sprite* mask_ = nullptr;  // the dimming picture, stretched over the window
  engine::Node* page_ = nullptr;    // the panels of the current page, in window coordinates
  std::vector<Step> steps_;
  std::function<void()> showOver_;
};
