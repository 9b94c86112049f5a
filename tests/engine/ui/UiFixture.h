// UiFixture: the headless engine booted on a fresh resource folder that each test fills with
// the pictures, sheets and fonts it needs, with every log line captured.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace ui_tests {

class UiFixture : public ::testing::Test {
 protected:
  void SetUp() override;

  // A PNG header of `width` x `height` pixels at `name` in the resource folder (enough for the
  // headless engine, which only reads sizes).
  void writePicture(const std::string& name, int width, int height);
  void writeText(const std::string& name, const std::string& text);
  // Lines logged so far that contain `fragment`.
  int logLinesWith(const std::string& fragment) const;
  // A running scene to put nodes in, and one frame drawn.
  engine::Scene* scene();
  void frame() { harness.stepFrames(1); }

  testing_support::TempDir resources;
  testing_support::EngineHarness harness;
  testing_support::LogCapture log;
};

}  // namespace ui_tests
