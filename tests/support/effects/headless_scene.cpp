/*
 * Draws effects to real pixels on a headless display and reads them back. The display and pictures
 * are set up per suite, the sequencer per test.
 */
#include "tests/support/effects/headless_scene.h"

#include "app/display.h"
#include "assets/assets.h"
#include "render/device_context.h"
#include "support/core/isolated_registry.h"
#include "tests/support/effects/program_start.h"
#include "tests/support/effects/scene_data.h"

namespace scenetest {

void HeadlessScene::StartScene(const DisplaySettings& settings) {
  // Static, so the folder is written once and outlives the suite; the preload below reads from it.
  static SceneData data;
  ASSERT_TRUE(DisplayStartUpHeadless(settings));
  PreloadEverything();
}

void HeadlessScene::TearDownTestSuite() {
  ReleaseAssets();
  DisplayTeardown();
}

void HeadlessScene::SetUp() {
  ASSERT_NE(GetDevice(), nullptr);
  IsolatedRegistry noLoadingScreen;
  demo = std::make_unique<CDemo>();
  ResetEffectsToProgramStart();
}

void HeadlessScene::TearDown() {
  // The sequencer goes first, so anything its destruction changes is reset too.
  demo.reset();
  ResetEffectsToProgramStart();
}

std::vector<uint8_t> HeadlessScene::DrawOnBackBuffer(const std::function<void()>& draw) {
  std::vector<uint8_t> rgba;
  EXPECT_TRUE(DeviceBeginScene());
  DeviceClearColor(0xFF000000u);
  draw();
  DeviceEndScene();
  EXPECT_TRUE(DeviceReadBackBuffer(rgba));
  return rgba;
}

}  // namespace scenetest
