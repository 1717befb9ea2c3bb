#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/demo.h"
#include "platform/gfx/recording_device.h"

class C3DLogo;

namespace showcasetest {

// The showcase on a recording device at 1280 x 720 (virtual units are
// pixels) with the real meshes, maps and programs, preloaded once for the
// test program. Each test gets a fresh sequencer with neither loading
// screen nor timeline, one C3DLogo in it, no objects, the overlay off,
// silence, the camera on +Z looking at the origin, and an empty call record.
class ShowcaseCalls : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  void SetUp() override;
  void TearDown() override;

  gfx::RecordingDevice& Device() const;
  // The calls of one Render of the showcase, as strings.
  std::vector<std::string> RenderCalls();
  // The two-tone music at 0.3 s: its first tone sits on band 100.
  void PlayLoudMusic();

  std::unique_ptr<CDemo> demo;
  C3DLogo* showcase = nullptr;
  std::vector<unsigned char> music;
};

// Calls equal to `call`, and the index of the first / last one (-1: none).
size_t CountOf(const std::vector<std::string>& calls, const std::string& call);
long FirstOf(const std::vector<std::string>& calls, const std::string& prefix);
long LastOf(const std::vector<std::string>& calls, const std::string& prefix);

}  // namespace showcasetest
