#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/display.h"
#include "app/fixed_step_run.h"
#include "assets/music.h"
#include "core/timeline.h"
#include "platform/os/child_process.h"
#include "render/device_context.h"

namespace fs = std::filesystem;

namespace {

// Small and at 30 frames per second, so the sanitizer build plays the
// whole presentation in a few minutes on two cores.
constexpr int kFps = 30;
constexpr uint32_t kWidth = 256, kHeight = 144;

struct RunRecord {
  std::vector<long> rowStartFrame = std::vector<long>(TimelineRowCount, -1);
  std::vector<float> rowStartClock = std::vector<float>(TimelineRowCount, -1);
  long loadingRetiredFrame = -1;
  std::vector<double> loadingWhiteShare;  // per loading frame: share of pure white pixels
  double musicStart = -1;
  long frames = 0;
  float endClock = 0;
  bool activeEmptyAtEnd = false;
  // Draw combinations the loading screen did not build ahead.
  std::vector<std::string> unwarmed;
};

double WhiteShare(const std::vector<uint8_t>& rgba) {
  size_t white = 0;
  for (size_t i = 0; i < rgba.size(); i += 4) {
    white += rgba[i] == 255 && rgba[i + 1] == 255 && rgba[i + 2] == 255;
  }
  return static_cast<double>(white) / (rgba.size() / 4);
}

RunRecord PlayWholePresentation() {
  RunRecord record;
  FixedStepRun::UseFixedStep();
  InitSound();
  DisplaySettings settings;
  settings.width = kWidth;
  settings.height = kHeight;
  if (!DisplayStartUpHeadless(settings)) return record;
  {
    FixedStepRun run(kFps);
    CDemo& demo = run.Demo();
    std::vector<uint8_t> pixels;
    while (!endRequested && run.Frames() < 400L * kFps) {
      const long frame = run.Frames();
      const int32_t rowBefore = demo.timelineIndex;
      const float clockBefore = demo.time;
      const bool loadingBefore = demo.loading != nullptr;
      run.Step();
      if (demo.timelineIndex != rowBefore) {
        record.rowStartFrame[rowBefore] = frame;
        record.rowStartClock[rowBefore] = clockBefore;
      }
      if (loadingBefore) {
        DeviceReadBackBuffer(pixels);
        record.loadingWhiteShare.push_back(WhiteShare(pixels));
        if (!demo.loading) record.loadingRetiredFrame = frame;
      }
    }
    record.frames = run.Frames();
    record.endClock = demo.time;
    record.activeEmptyAtEnd = demo.active.empty();
    record.musicStart = run.MusicStart();
    if (gfx::Device* device = GetDevice()) record.unwarmed = device->UnwarmedDrawCombinations();
  }
  DisplayTeardown();
  return record;
}

TEST(Presentation, PlaysEveryRowAtItsFrameAndEndsWithNothingLeft) {
  const RunRecord run = PlayWholePresentation();
  ASSERT_GT(run.frames, 0) << "no headless display";
  ASSERT_TRUE(endRequested) << "the presentation did not end by itself";
  EXPECT_TRUE(run.activeEmptyAtEnd);

  // Loading: one asset per frame, then the music and the wipe; the loading
  // screen retires in the frame its wipe covers the whole picture.
  EXPECT_NEAR(run.musicStart, 81.0 / kFps, 1e-9) << "the music starts after the 81st asset";
  ASSERT_GT(run.loadingRetiredFrame, 81);
  EXPECT_EQ(run.loadingRetiredFrame, 81 + 81) << "a wipe of 5480 units at 2048 units/s";
  const std::vector<double>& white = run.loadingWhiteShare;
  ASSERT_EQ(white.size(), static_cast<size_t>(run.loadingRetiredFrame + 1));
  EXPECT_LT(white[81], 0.2) << "the wipe is still off screen when loading completes";
  EXPECT_LT(white[run.loadingRetiredFrame - 20], 0.9) << "the wipe is still crossing";
  EXPECT_GT(white.back(), 0.99) << "the last loading frame is white";

  // Every row starts in the frame after loading ends or the first frame
  // whose clock has reached it; rows sharing a start time in consecutive
  // frames.
  const float step = 1.0f / kFps;
  EXPECT_EQ(run.rowStartFrame[0], run.loadingRetiredFrame + 1);
  for (int row = 1; row < TimelineRowCount; ++row) {
    ASSERT_GE(run.rowStartFrame[row], 0) << "row " << row << " never started";
    EXPECT_GE(run.rowStartClock[row], Timeline[row].start) << "row " << row;
    if (Timeline[row - 1].start == Timeline[row].start) {
      EXPECT_EQ(run.rowStartFrame[row], run.rowStartFrame[row - 1] + 1) << "row " << row;
    } else {
      EXPECT_LT(run.rowStartClock[row] - step, Timeline[row].start) << "row " << row;
    }
  }

  // The run ends by itself once the last effect has retired: the zoom text,
  // which expires at 151 s and retires at once. Its row starts up to a frame
  // late, expiry waits for the remaining time to drop below zero, and the
  // end is asked for in the frame after.
  const float lastExpiry = Timeline[TimelineRowCount - 1].start + Timeline[TimelineRowCount - 1].duration;
  EXPECT_EQ(lastExpiry, 151.0f);
  EXPECT_GE(run.endClock, lastExpiry);
  EXPECT_LE(run.endClock, lastExpiry + 4.0f * step);

  // Every pass drawn with states, layout and texture kinds the loading
  // screen built ahead, so no scene's first frame waits for the driver.
  std::string missed;
  for (const std::string& line : run.unwarmed) missed += line + "\n";
  EXPECT_TRUE(run.unwarmed.empty()) << "add to data/draw_combinations.txt (or build ahead):\n" << missed;
}

// Two runs of the program give the same pictures, byte for byte.
TEST(Presentation, TwoRunsGiveIdenticalFrames) {
  const fs::path program = fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "app" / "kelvane";
  ASSERT_TRUE(fs::exists(program)) << program;
  std::vector<std::vector<std::string>> runs;
  std::vector<fs::path> folders;
  for (int attempt = 0; attempt < 2; ++attempt) {
    const fs::path folder = fs::path(::testing::TempDir()) / ("kelvane_frames_" + std::to_string(getpid()) + "_" +
                                                               std::to_string(attempt));
    fs::remove_all(folder);
    fs::create_directories(folder);
    std::string error;
    auto child = os::ChildProcess::Start({program.string(), "--frames", folder.string(), "--at-frame", "40,120",
                                          "--at", "3,12.5,21,27.9", "--size", "256x144", "--fps", "30"},
                                         error);
    ASSERT_NE(child, nullptr) << error;
    ASSERT_EQ(child->Finish(), 0) << "run " << attempt << " (what it said is above)";
    std::vector<std::string> contents;
    for (const auto& entry : fs::directory_iterator(folder)) {
      std::ifstream in(entry.path(), std::ios::binary);
      contents.push_back(entry.path().filename().string() + ":" +
                         std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    }
    std::sort(contents.begin(), contents.end());
    ASSERT_EQ(contents.size(), 6u) << "run " << attempt << " in " << folder;
    runs.push_back(contents);
    folders.push_back(folder);
  }
  bool same = true;
  for (size_t i = 0; i < runs[0].size(); ++i) {
    const bool equal = runs[0][i] == runs[1][i];
    EXPECT_TRUE(equal) << runs[0][i].substr(0, runs[0][i].find(':'));
    same = same && equal;
  }
  // Differing pictures stay, to be compared.
  if (same) {
    for (const fs::path& folder : folders) fs::remove_all(folder);
  } else {
    ADD_FAILURE() << "the two runs' frames are kept in " << folders[0] << " and " << folders[1];
  }
}

}  // namespace
