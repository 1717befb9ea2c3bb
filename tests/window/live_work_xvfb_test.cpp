// The keys of live work on the real program in a window on a virtual X
// display: F12 writes what --frames writes, P holds the timeline still, '.'
// steps it by one frame, and a typed second or Home starts a fresh run
// there. Every wait is for something to happen (a file, a window), with a
// generous cap only so that a fault fails instead of hanging.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "app/run_frames.h"
#include "support/app/program_run.h"
#include "support/app/xvfb.h"
#include "support/formats/png_writer.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using xvfb::Clock;

constexpr int kFps = 60;
// Small, so llvmpipe keeps up on two loaded cores; the same size and
// aspect in the window and in the headless run.
const std::string kPicture = "--aspect=16:9";
const std::string kWindowSize = "--mode=480x270";
const std::string kFramesSize = "--size=480x270";
// The strip alone: animated, drawn with meshes and several targets, and
// not driven by the music (which a window without a sound device lacks).
const std::string kEffect = "--effect=6";
constexpr auto kCap = 60s;

struct Shot {
  std::string name;  // "" when none came
  std::vector<char> bytes;
};

std::vector<char> Bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The timeline second in a shot's name.
double Second(const Shot& shot) { return std::atof(shot.name.substr(5).c_str()); }

class LiveWorkOnXvfb : public xvfb::XvfbTest {
 protected:
  void SetUp() override {
    XvfbTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    shots = std::make_unique<program_run::TempFolder>("shots");
  }

  bool Start(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), {program.string(), "--windowed", kWindowSize, kPicture, kEffect,
                                         "--shots", shots->Path()});
    return kelvane.Start(arguments, log);
  }

  // The shot that lands next in the folder, taken out of it; none within
  // the wait.
  Shot NextShot(Clock::duration wait) {
    for (const auto deadline = Clock::now() + wait; Clock::now() < deadline; std::this_thread::sleep_for(20ms)) {
      for (const fs::directory_entry& entry : fs::directory_iterator(shots->Path())) {
        const std::string name = entry.path().filename();
        if (name.rfind("shot_", 0) != 0 || entry.path().extension() != ".png") continue;
        Shot shot{name, Bytes(entry.path())};
        fs::remove(entry.path());
        return shot;
      }
    }
    return {};
  }

  Shot TakeShot(const std::string& window) {
    Press(window, "F12");
    return NextShot(kCap);
  }

  // After a restart the old window goes and a new process image opens its
  // own: F12 is pressed on whatever window is there until a shot lands.
  Shot ShotOfTheNextRun() {
    for (const auto deadline = Clock::now() + kCap; Clock::now() < deadline;) {
      const std::string window = WaitForWindow("--class kelvane");
      if (window.empty()) continue;
      Press(window, "F12");
      Shot shot = NextShot(2s);
      if (!shot.name.empty()) return shot;
    }
    return {};
  }

  // The PNGs --frames writes of these frames of a run started at `start`,
  // each with the name F12 gives the same picture: "frame000422_t003.000.png"
  // is "shot_003.000.png".
  std::vector<Shot> Frames(const std::string& start, const std::vector<long>& frames,
                           const std::string& environment = "") {
    program_run::TempFolder folder("frames");
    std::string list;
    for (long frame : frames) list += (list.empty() ? "" : ",") + std::to_string(frame);
    const program_run::Outcome run = program_run::RunKelvane(
        environment, "--frames '" + folder.Path() + "' " + kFramesSize + " " + kPicture + " " + kEffect + " --start " + start +
                " --at-frame " + list);
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    std::vector<Shot> pictures;
    for (const std::string& file : folder.Files()) {
      pictures.push_back({"shot_" + file.substr(file.find("_t") + 2), Bytes(fs::path(folder.Path()) / file)});
    }
    return pictures;
  }

  void Quit(const std::string& window) {
    Press(window, "Escape");
    EXPECT_EQ(kelvane.WaitForExit(15s), 0) << Log();
  }

  std::unique_ptr<program_run::TempFolder> shots;
  xvfb::Child kelvane;
};

// Held at its start with the overlay shown, the run's shots and the shots
// after each step are, byte for byte, the frames a headless run writes: the
// overlay drawn over every one of them on the screen is in none of them, and
// leaves nothing behind in the frames after it.
TEST_F(LiveWorkOnXvfb, ShotsOfAPausedRunAndItsStepsAreTheFramesOfAHeadlessRun) {
  ASSERT_TRUE(Start({"--start=3", "--paused", "--overlay"}));
  const std::string window = WaitForWindow("--class kelvane");
  ASSERT_FALSE(window.empty()) << "no window\n" << Log();
  std::vector<Shot> taken = {TakeShot(window)};
  for (int step = 0; step < 2; ++step) {
    Press(window, "period");
    taken.push_back(TakeShot(window));
  }
  const long first = FirstFrameAt(3.0, kFps);
  const std::vector<Shot> frames = Frames("3", {first, first + 1, first + 2});
  ASSERT_EQ(frames.size(), 3u);
  EXPECT_EQ(frames[0].name, "shot_003.000.png");
  for (size_t i = 0; i < taken.size(); ++i) {
    SCOPED_TRACE(frames[i].name);
    EXPECT_EQ(taken[i].name, frames[i].name) << Log();
    EXPECT_TRUE(taken[i].bytes == frames[i].bytes) << "not the frame --frames writes";
  }
  EXPECT_FALSE(taken[1].bytes == taken[2].bytes) << "the strip moves from frame to frame";
  Quit(window);
}

// Playing, each shot is at a later second; paused, shots a second apart
// and several frames shown apart (each F12 is taken in a turn of its own)
// are the same picture at the same second; each step then moves the
// second by exactly one frame.
TEST_F(LiveWorkOnXvfb, PauseHoldsTheTimelineAndEachStepMovesItOneFrame) {
  ASSERT_TRUE(Start({"--for=600"}));
  const std::string window = WaitForWindow("--class kelvane");
  ASSERT_FALSE(window.empty()) << "no window\n" << Log();
  Press(window, "F1");  // the overlay on the playing picture goes into no shot
  // The timeline waits for the loading screen, whose shots are at 0.
  Shot playing;
  const auto deadline = Clock::now() + kCap;
  do {
    playing = TakeShot(window);
    ASSERT_FALSE(playing.name.empty()) << Log();
  } while (Second(playing) == 0 && Clock::now() < deadline);
  const Shot later = TakeShot(window);
  ASSERT_FALSE(later.name.empty()) << Log();
  EXPECT_GT(Second(later), Second(playing)) << later.name << " after " << playing.name;

  Press(window, "p");
  const Shot held = TakeShot(window);
  ASSERT_FALSE(held.name.empty()) << Log();
  const auto heldAt = Clock::now();
  for (int shot = 0; shot < 3 || Clock::now() - heldAt < 1s; ++shot) {
    const Shot still = TakeShot(window);
    ASSERT_EQ(still.name, held.name) << Log();
    ASSERT_TRUE(still.bytes == held.bytes) << "the picture moved while paused";
  }
  std::vector<Shot> steps;
  for (int step = 0; step < 3; ++step) {
    Press(window, "period");
    steps.push_back(TakeShot(window));
  }
  // The first step's shot bears the second the held picture reached in its
  // own (real-time) frame; from there each is one fixed step.
  EXPECT_GT(Second(steps[0]), Second(held));
  for (size_t i = 1; i < steps.size(); ++i) {
    EXPECT_NEAR(Second(steps[i]) - Second(steps[i - 1]), 1.0 / kFps, 0.0011) << steps[i].name;
  }
  Quit(window);
}

// A second typed on the overlay, then Enter, and Home start the program
// afresh there, held still as it was asked to be: each first picture is the
// one a headless run started there writes.
TEST_F(LiveWorkOnXvfb, TypedSecondAndHomeRestartAsAFreshRunThere) {
  ASSERT_TRUE(Start({"--start=5", "--paused", "--overlay"}));
  const std::string window = WaitForWindow("--class kelvane");
  ASSERT_FALSE(window.empty()) << "no window\n" << Log();
  EXPECT_EQ(TakeShot(window).name, "shot_005.000.png") << Log();
  for (const char* key : {"2", "period", "5", "Return"}) Press(window, key);
  const Shot typed = ShotOfTheNextRun();
  const std::vector<Shot> typedFrame = Frames("2.5", {FirstFrameAt(2.5, kFps)});
  ASSERT_EQ(typedFrame.size(), 1u);
  EXPECT_EQ(typedFrame[0].name, "shot_002.500.png");
  EXPECT_EQ(typed.name, typedFrame[0].name) << Log();
  EXPECT_TRUE(typed.bytes == typedFrame[0].bytes) << "not the frame --frames writes";

  Press(WaitForWindow("--class kelvane"), "Home");
  const Shot home = ShotOfTheNextRun();
  const std::vector<Shot> homeFrame = Frames("0", {FirstFrameAt(0.0, kFps)});
  ASSERT_EQ(homeFrame.size(), 1u);
  EXPECT_EQ(home.name, homeFrame[0].name) << Log();
  EXPECT_TRUE(home.bytes == homeFrame[0].bytes) << "not the frame --frames writes";
  ASSERT_TRUE(kelvane.Running()) << Log();
  Quit(WaitForWindow("--class kelvane"));
}

// Saved into the data folder while the run is held still, a picture and an
// effect file are in the very next frame stepped, which is the frame a
// headless run with the same folder writes; a broken effect file keeps the
// last good one on the screen and says why.
TEST_F(LiveWorkOnXvfb, FilesSavedInTheDataFolderAreInTheNextFrame) {
  program_run::TempFolder data("data");
  const fs::path folder = data.Path();
  // Editors save through a file of their own renamed over the old one.
  auto save = [&](const std::string& file, const std::string& text) {
    program_run::WriteFile(folder / (file + ".new"), std::vector<char>(text.begin(), text.end()));
    fs::rename(folder / (file + ".new"), folder / file);
  };
  pngwrite::Image magenta;
  magenta.width = magenta.height = 8;
  magenta.colourType = pngwrite::Rgb;
  for (int i = 0; i < 64; ++i) magenta.samples.insert(magenta.samples.end(), {255, 0, 255});
  const std::vector<uint8_t> png = pngwrite::Encode(magenta);
  const std::vector<char> shaderBytes = program_run::ReadDataFile("FlatShaded.fx");
  const std::string shader(shaderBytes.begin(), shaderBytes.end());
  const std::string lit = "result = colour;";
  ASSERT_NE(shader.find(lit), std::string::npos);
  std::string green = shader, broken = shader;
  green.replace(green.find(lit), lit.size(), "result = vec4(0.0, 1.0, 0.0, 1.0);");
  broken.replace(broken.find(lit), lit.size(), "result = colour *;");

  setenv("KELVANE_DATA", folder.c_str(), 1);
  const bool started = Start({"--start=3", "--paused"});
  unsetenv("KELVANE_DATA");
  ASSERT_TRUE(started);
  const std::string window = WaitForWindow("--class kelvane");
  ASSERT_FALSE(window.empty()) << "no window\n" << Log();
  const Shot before = TakeShot(window);
  const std::string environment = "KELVANE_DATA='" + data.Path() + "'";
  const long first = FirstFrameAt(3.0, kFps);

  // The strip's plain labels, then its flat-shaded parts, each a step apart.
  save("Orange8full.png", std::string(png.begin(), png.end()));
  Press(window, "period");
  const Shot picture = TakeShot(window);
  const std::vector<Shot> pictureFrame = Frames("3", {first + 1}, environment);
  const std::vector<Shot> pictureOnly = Frames("3", {first + 2}, environment);
  save("FlatShaded.fx", green);
  Press(window, "period");
  const Shot effect = TakeShot(window);
  const std::vector<Shot> effectFrame = Frames("3", {first + 2}, environment);
  save("FlatShaded.fx", broken);
  Press(window, "period");
  const Shot kept = TakeShot(window);
  save("FlatShaded.fx", green);  // the headless run of the last good version
  const std::vector<Shot> keptFrame = Frames("3", {first + 3}, environment);
  ASSERT_EQ(pictureFrame.size() + pictureOnly.size() + effectFrame.size() + keptFrame.size(), 4u);

  const std::vector<std::pair<const Shot*, const Shot*>> pairs = {
      {&picture, &pictureFrame[0]}, {&effect, &effectFrame[0]}, {&kept, &keptFrame[0]}};
  for (const auto& [shot, frame] : pairs) {
    SCOPED_TRACE(frame->name);
    EXPECT_EQ(shot->name, frame->name) << Log();
    EXPECT_TRUE(shot->bytes == frame->bytes) << "not the frame --frames writes with the same data folder";
  }
  const std::vector<Shot> unchanged = Frames("3", {first + 1});
  ASSERT_EQ(unchanged.size(), 1u);
  EXPECT_FALSE(picture.bytes == unchanged[0].bytes) << "the new picture is not in the frame";
  EXPECT_FALSE(effect.bytes == pictureOnly[0].bytes) << "the new effect file is not in the frame";
  EXPECT_NE(Log().find("FlatShaded.fx:"), std::string::npos) << "the broken file's error is not said\n" << Log();
  EXPECT_NE(Log().find("the last good version stays in use"), std::string::npos) << Log();
  Quit(window);
}

}  // namespace
