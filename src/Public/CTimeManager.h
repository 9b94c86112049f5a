// CTimeManager: a minutes:seconds countdown shown on the "tili_countdown.png" plate (the
// vitality countdown of the lobby, rank-challenge and reward-order screens). It ticks once a
// second and tells its delegate, with its id, when it reaches zero.
#pragma once

#include "engine/core/Node.h"

namespace engine {
class LabelAtlas;
}

class CTimeManagerDelegate {
 public:
  virtual ~CTimeManagerDelegate() = default;
  virtual void timeEnd(unsigned id) = 0;
};

class CTimeManager : public engine::Node {
 public:
  // The widget, counting from `seconds` already (autoreleased).
  static CTimeManager* instance(CTimeManagerDelegate* delegate, float seconds, unsigned id);

  CTimeManager() = default;
  using engine::Node::init;
  bool init(CTimeManagerDelegate* delegate, float seconds, unsigned id);

  void startSchedule();
  void stopSchedule();
  unsigned getRemainTime() const { return remaining_; }
  // Shows `seconds` as minutes and seconds, each with two digits; hours are dropped.
  void setTimeLabel(float seconds);
  void update(float dt) override;
  CTimeManagerDelegate* getDelegate() const { return delegate_; }
  void setDelegate(CTimeManagerDelegate* delegate) { delegate_ = delegate; }
  unsigned getId() const { return id_; }

  engine::LabelAtlas* getMinutesLabel() const { return minutes_; }
  engine::LabelAtlas* getSecondsLabel() const { return seconds_; }

 private:
  unsigned remaining_ = 0;
  unsigned id_ = 0;
  CTimeManagerDelegate* delegate_ = nullptr;  // not owned
  engine::LabelAtlas* minutes_ = nullptr;     // children
  engine::LabelAtlas* seconds_ = nullptr;
};
