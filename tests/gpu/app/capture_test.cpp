#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/formats/png_decoder.h"

namespace fs = std::filesystem;

namespace {

struct Outcome {
  int exitCode;
  std::string errors;
};

// Runs the real program through the shell, which sets its environment and
// keeps what it says on stderr.
Outcome RunKelvane(const std::string& environment, const std::string& arguments) {
  const fs::path program = fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "app" / "kelvane";
  const std::string log = ::testing::TempDir() + "kelvane_capture_" + std::to_string(getpid()) + ".log";
  const std::string command = "env " + environment + " '" + program.string() + "' " + arguments + " 2>'" + log + "'";
  int status = std::system(command.c_str());
  std::ifstream in(log);
  std::stringstream text;
  text << in.rdbuf();
  std::remove(log.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text.str()};
}

TEST(CaptureFailure, WithoutFfmpegItSaysSoAndFails) {
  const Outcome outcome = RunKelvane("PATH=/nonexistent", "--capture /tmp/never.mp4 --size 64x36");
  EXPECT_EQ(outcome.exitCode, 1) << outcome.errors;
  EXPECT_NE(outcome.errors.find("ffmpeg"), std::string::npos) << outcome.errors;
  EXPECT_FALSE(fs::exists("/tmp/never.mp4"));
}

TEST(CaptureFailure, AnUnwritableOutputFailsInsteadOfHanging) {
  const Outcome outcome =
      RunKelvane("", "--capture /nonexistent-folder/out.mp4 --size 64x36 --fps 10");
  EXPECT_EQ(outcome.exitCode, 1) << outcome.errors;
  EXPECT_NE(outcome.errors.find("ffmpeg"), std::string::npos) << outcome.errors;
}

TEST(CaptureFailure, FramesPastTheEndAreAnError) {
  const std::string folder = ::testing::TempDir() + "kelvane_late_" + std::to_string(getpid());
  fs::create_directories(folder);
  const Outcome outcome = RunKelvane("", "--frames '" + folder + "' --at 1000 --size 64x36 --fps 4");
  EXPECT_EQ(outcome.exitCode, 1) << outcome.errors;
  EXPECT_NE(outcome.errors.find("past the end"), std::string::npos) << outcome.errors;
  fs::remove_all(folder);
}

TEST(CaptureFrames, TimesInAnyOrderEachGetTheirFrame) {
  const std::string folder = ::testing::TempDir() + "kelvane_order_" + std::to_string(getpid());
  fs::create_directories(folder);
  const Outcome outcome = RunKelvane("", "--frames '" + folder + "' --at 30,10,10 --size 64x36 --fps 10");
  EXPECT_EQ(outcome.exitCode, 0) << outcome.errors;
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  ASSERT_EQ(names.size(), 2u);
  EXPECT_NE(names[0].find("_t010.000"), std::string::npos) << names[0];
  EXPECT_NE(names[1].find("_t030.000"), std::string::npos) << names[1];
  fs::remove_all(folder);
}

// A name that ffmpeg would read as an option or a protocol is still a file.
TEST(CaptureFrames, AnyFileNameIsJustAFileName) {
  const std::string folder = ::testing::TempDir() + "kelvane_names_" + std::to_string(getpid());
  fs::create_directories(folder);
  const std::string name = "-pipe:1 video.mp4";
  const Outcome outcome = RunKelvane("", "--capture '" + folder + "/" + name + "' --size 64x36 --fps 5");
  EXPECT_EQ(outcome.exitCode, 0) << outcome.errors;
  EXPECT_GT(fs::file_size(folder + "/" + name), 0u);
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(folder)) left.push_back(entry.path().filename().string());
  EXPECT_EQ(left.size(), 1u) << "temporary files must be gone";
  fs::remove_all(folder);
}

// One effect alone after loading, written as frames: the voxel squares at
// half size, and the run over once its seconds have passed.
TEST(EffectAlone, FramesShowOnlyThatEffectAndTheRunEndsAfterItsSeconds) {
  const std::string folder = ::testing::TempDir() + "kelvane_alone_" + std::to_string(getpid());
  fs::create_directories(folder);
  const Outcome outcome = RunKelvane("", "--frames '" + folder + "' --effect 10 --for 1 --at 0.5 --size 640x360 --fps 10");
  ASSERT_EQ(outcome.exitCode, 0) << outcome.errors;
  std::vector<fs::path> written;
  for (const auto& entry : fs::directory_iterator(folder)) written.push_back(entry.path());
  ASSERT_EQ(written.size(), 1u);
  std::ifstream in(written[0], std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto picture = formats::DecodePng(bytes.data(), bytes.size());
  ASSERT_TRUE(picture);
  auto red = [&](uint32_t x, uint32_t y) { return picture->rgba[(y * picture->width + x) * 4]; };
  // Black frames from y = 64 to 194: nine squares to x = 585, then seven to
  // x = 455; the white of the empty picture everywhere else.
  struct Spot {
    uint32_t x, y;
    bool square;
  };
  for (Spot spot : {Spot{10, 60, false}, Spot{10, 70, true}, Spot{580, 70, true}, Spot{590, 70, false},
                    Spot{450, 190, true}, Spot{460, 190, false}, Spot{10, 198, false}}) {
    EXPECT_EQ(red(spot.x, spot.y) < 32, spot.square) << spot.x << ", " << spot.y;
  }

  const Outcome late = RunKelvane("", "--frames '" + folder + "' --effect 10 --for 1 --at 1.5 --size 64x36 --fps 10");
  EXPECT_EQ(late.exitCode, 1) << late.errors;
  EXPECT_NE(late.errors.find("past the end"), std::string::npos) << late.errors;
  fs::remove_all(folder);
}

TEST(EffectAlone, AnIdWithoutAClassIsAUsageError) {
  const Outcome outcome = RunKelvane("", "--effect 16 --frames /tmp/never --at 1");
  EXPECT_EQ(outcome.exitCode, 2);
  EXPECT_NE(outcome.errors.find("--list-effects"), std::string::npos) << outcome.errors;
  EXPECT_FALSE(fs::exists("/tmp/never"));
}

}  // namespace
