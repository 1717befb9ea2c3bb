#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "app/display_settings.h"
#include "core/demo.h"

namespace scenetest {

// Effects drawing real pixels: a headless display of one mode for the whole
// test program, with the test's own pictures (scene_data.h) preloaded. Each
// test gets a fresh sequencer without a loading screen, to own and retire
// its effects.
class HeadlessScene : public ::testing::Test {
 protected:
  // Call from the test program's SetUpTestSuite.
  static void StartScene(const DisplaySettings& settings);
  static void TearDownTestSuite();
  void SetUp() override;
  void TearDown() override;

  // The back buffer cleared to opaque black, then the drawing, in one scene;
  // RGBA8, top row first.
  static std::vector<uint8_t> DrawOnBackBuffer(const std::function<void()>& draw);

  std::unique_ptr<CDemo> demo;
};

}  // namespace scenetest
