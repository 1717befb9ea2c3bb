/*
 * Runs effects on a device that records calls instead of drawing, and turns the record into vertex
 * data to check. The first suite makes the display and later ones reuse it, while each test has
 * its own sequencer. Draws covers everything since the record was last cleared, so clear it before
 * the Render of interest.
 */
#include "tests/support/effects/recorded_scene.h"

#include <algorithm>
#include <cstring>

#include "app/display.h"
#include "support/core/isolated_registry.h"
#include "tests/support/effects/program_start.h"
#include "tests/support/effects/scene_data.h"

namespace scenetest {

void RecordedScene::SetUpTestSuite() {
  static SceneData data;
  if (!GetDevice()) {
    DisplaySettings settings;
    settings.width = 1280.0f;
    settings.height = 720.0f;
    ASSERT_TRUE(DisplayStartUpOnDevice(std::make_unique<gfx::RecordingDevice>(1280, 720), settings));
  }
}

void RecordedScene::SetUp() {
  ASSERT_NE(GetDevice(), nullptr);
  {
    IsolatedRegistry noLoadingScreen;
    demo = std::make_unique<CDemo>();
  }
  ResetEffectsToProgramStart();
  Device().ClearCalls();
}

void RecordedScene::TearDown() {
  demo.reset();
  ResetEffectsToProgramStart();
}

// The cast is unchecked: the process's display must have been started on a RecordingDevice.
gfx::RecordingDevice& RecordedScene::Device() const { return *static_cast<gfx::RecordingDevice*>(GetDevice()); }

std::vector<RecordedDraw> RecordedScene::Draws() const {
  std::vector<RecordedDraw> draws;
  for (const gfx::RecordedCall& call : Device().Calls()) {
    if (call.call != "DrawPrimitiveUP") continue;
    RecordedDraw draw;
    draw.primitive = call.args[0];
    draw.primitiveCount = static_cast<uint32_t>(std::stoul(call.args[1]));
    draw.stride = static_cast<uint32_t>(std::stoul(call.args[2]));
    draw.floats = call.Floats();
    // Whole words only: 96 bytes of vertices give 24 words, and a remainder under four bytes is
    // dropped.
    draw.words.resize(call.data.size() / 4);
    std::memcpy(draw.words.data(), call.data.data(), draw.words.size() * 4);
    draws.push_back(std::move(draw));
  }
  return draws;
}

bool RecordedScene::Retired(const CEffect* effect) const {
  return std::find(demo->retired.begin(), demo->retired.end(), effect) != demo->retired.end();
}

}  // namespace scenetest
