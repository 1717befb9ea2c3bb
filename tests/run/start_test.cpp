// The program started part-way draws, byte for byte, the frames a run
// from the beginning draws at the same times.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/os/child_process.h"

namespace fs = std::filesystem;

namespace {

// Small, at the captures' 60 frames per second: the sanitizer build plays
// both runs, the one from the beginning to the zoom, in well under a minute
// on two cores.
const std::vector<std::string> kPictureSettings = {"--size", "160x90", "--fps", "60"};

struct StartCase {
  const char* start;
  const char* times;
  size_t frames;
};

// A start inside the showcase, whose bloom chain clears only what its
// passes drew on (skipped frames draw nothing, so that note must not move);
// then a start inside the first split's window, with the split half eased
// in, where a panel sits on the strip and the objects, the window where the
// split and the wireframe meet, and the zoom.
constexpr StartCase kStarts[] = {{"40", "45", 1}, {"58", "58,75,89.5,117", 4}};
constexpr const char* kFullRunTimes = "45,58,75,89.5,117";

fs::path Program() { return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "app" / "kelvane"; }

struct Outcome {
  int exitCode = -1;
  // "frame005612_t089.505.png:<bytes>", by name.
  std::vector<std::string> frames;
};

Outcome RunFrames(const std::string& name, std::vector<std::string> arguments) {
  Outcome outcome;
  const fs::path folder = fs::path(::testing::TempDir()) / ("kelvane_" + name + "_" + std::to_string(getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  arguments.insert(arguments.begin(), {Program().string(), "--frames", folder.string()});
  arguments.insert(arguments.end(), kPictureSettings.begin(), kPictureSettings.end());
  std::string error;
  auto child = os::ChildProcess::Start(arguments, error);
  EXPECT_NE(child, nullptr) << error;
  if (!child) return outcome;
  outcome.exitCode = child->Finish();
  for (const auto& entry : fs::directory_iterator(folder)) {
    std::ifstream in(entry.path(), std::ios::binary);
    outcome.frames.push_back(entry.path().filename().string() + ":" +
                             std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
  }
  std::sort(outcome.frames.begin(), outcome.frames.end());
  fs::remove_all(folder);
  return outcome;
}

std::string NameOf(const std::string& frame) { return frame.substr(0, frame.find(':')); }

TEST(StartPartWay, FramesAfterTheStartAreThoseOfARunFromTheBeginning) {
  ASSERT_TRUE(fs::exists(Program())) << Program();
  const Outcome full = RunFrames("full", {"--at", kFullRunTimes});
  ASSERT_EQ(full.exitCode, 0);
  ASSERT_EQ(full.frames.size(), 5u);
  for (const StartCase& c : kStarts) {
    SCOPED_TRACE(std::string("--start ") + c.start);
    const Outcome started = RunFrames("started", {"--start", c.start, "--at", c.times});
    ASSERT_EQ(started.exitCode, 0);
    ASSERT_EQ(started.frames.size(), c.frames);
    for (const std::string& frame : started.frames) {
      const auto same = std::find_if(full.frames.begin(), full.frames.end(),
                                     [&](const std::string& f) { return NameOf(f) == NameOf(frame); });
      ASSERT_NE(same, full.frames.end()) << NameOf(frame) << ": the same frame numbers and times";
      EXPECT_TRUE(*same == frame) << NameOf(frame) << " differs";
    }
  }
}

TEST(StartPartWay, AFrameNumberBeforeTheStartIsRefused) {
  // The timeline's 0 s comes after the loading frames and the wipe.
  const Outcome outcome = RunFrames("early", {"--start", "0", "--at-frame", "5"});
  EXPECT_EQ(outcome.exitCode, 2);
  EXPECT_TRUE(outcome.frames.empty());
}

}  // namespace
