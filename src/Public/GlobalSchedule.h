// GlobalSchedule: the process-wide once-a-second tick started at launch. It keeps three
// free-running second counters that screens compare with a threshold to decide when cached
// server data is old enough to fetch again, the vitality countdown, and the clock value stored
// when the application went to the background.
#pragma once

#include "engine/core/Ref.h"

class GlobalSchedule : public engine::Ref {
 public:
  // A counter that would grow past this value starts again at kCounterRestart.
  static constexpr int kCounterLimit = 999998;
  static constexpr int kCounterRestart = 1000;

  // Creates the instance and ticks it every `interval` seconds after `delay`, for ever. A second
  // start logs "duplicate" and replaces the running instance.
  static void start(float interval, float delay);
  static void stop();
  static void pause();
  static void resume();
  static GlobalSchedule* getGlobalInstance();
  // Every counter becomes 1000, so a screen that compares one with its threshold fetches at once.
  static void refreshDt();

  // The tick.
  void globalUpdate(float dt);

  virtual int getInitSeconds() const { return initSeconds_; }
  virtual void setInitSeconds(int value) { initSeconds_ = value; }
  virtual int getSecond() const { return second_; }
  virtual void setSecond(int value) { second_ = value; }
  virtual int getSecond1() const { return second1_; }
  virtual void setSecond1(int value) { second1_ = value; }
  virtual int getSecond2() const { return second2_; }
  virtual void setSecond2(int value) { second2_ = value; }
  virtual int getCountdown() const { return countdown_; }
  virtual void setCountdown(int value) { countdown_ = value; }
  // The clock value (seconds since the epoch) when the application last went to the background.
  virtual long long getBackground() const { return background_; }
  virtual void setBackground(long long value) { background_ = value; }

  // The seconds per vitality point ("TLHFSJ"); 1 when the text is missing, 0 or negative, so
  // nothing divides by it or counts down from it below zero.
  static int vitalityPeriod();

  // Vitality holds 0 to kVitalityMax points. Every place that stores or shows a vitality value
  // passes it through here, so a value out of range from the server or from arithmetic reads
  // as the nearest end (a negative one as 0, never as a full row).
  static constexpr int kVitalityMax = 5;
  static int clampVitality(long long vitality);

  bool init() { return true; }

 protected:
  GlobalSchedule() = default;
  template <class T, class... Args>
  friend T* engine::createObject(Args&&... args);

 private:
  int initSeconds_ = kCounterRestart;
  int second_ = kCounterRestart;
  int second1_ = kCounterRestart;
  int second2_ = kCounterRestart;
  int countdown_ = 0;
  long long background_ = 0;
};
