#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/demo.h"
#include "platform/gfx/recording_device.h"

namespace scenetest {

// One draw from caller memory as the recording device kept it.
struct RecordedDraw {
  std::string primitive;  // "TriangleList" or "TriangleStrip"
  uint32_t primitiveCount;
  uint32_t stride;
  std::vector<float> floats;    // the vertex bytes read as floats (colours too)
  std::vector<uint32_t> words;  // the same bytes as 32-bit words, for colours
};

// Effects on a recording device at 1280 x 720, so virtual units are pixels;
// the test's own pictures (scene_data.h) stand in for the data folder. The
// display and the pictures are made once for the test program; each test
// gets a fresh sequencer, without a loading screen, to retire its effects
// and own them, and starts with an empty call record.
class RecordedScene : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  void SetUp() override;
  void TearDown() override;

  gfx::RecordingDevice& Device() const;
  std::vector<RecordedDraw> Draws() const;
  // The effect's retirement was asked for this frame.
  bool Retired(const CEffect* effect) const;

  std::unique_ptr<CDemo> demo;
};

}  // namespace scenetest
