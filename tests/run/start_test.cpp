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

// Inside the first split's window, where a panel sits on the strip and
// the objects, inside the window where the split and the wireframe meet,
// and in the zoom; the start itself lies in the first window, with the
// split half eased in.
constexpr const char* kStart = "58";
constexpr const char* kTimes = "58,75,89.5,117";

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
  const Outcome full = RunFrames("full", {"--at", kTimes});
  const Outcome started = RunFrames("started", {"--start", kStart, "--at", kTimes});
  ASSERT_EQ(full.exitCode, 0);
  ASSERT_EQ(started.exitCode, 0);
  ASSERT_EQ(full.frames.size(), 4u);
  ASSERT_EQ(started.frames.size(), full.frames.size());
  for (size_t i = 0; i < full.frames.size(); ++i) {
    EXPECT_EQ(NameOf(started.frames[i]), NameOf(full.frames[i])) << "the same frame numbers and times";
    EXPECT_TRUE(started.frames[i] == full.frames[i]) << NameOf(full.frames[i]) << " differs";
  }
}

TEST(StartPartWay, AFrameNumberBeforeTheStartIsRefused) {
  // The timeline's 0 s comes after the loading frames and the wipe.
  const Outcome outcome = RunFrames("early", {"--start", "0", "--at-frame", "5"});
  EXPECT_EQ(outcome.exitCode, 2);
  EXPECT_TRUE(outcome.frames.empty());
}

}  // namespace
