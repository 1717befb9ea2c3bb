// The working overlay over the presentation at a fixed step: it shows, it
// goes again without a trace, and it names the rows the timeline has
// active. Each test is a process of its own, so each run is a fresh one.
#include "app/overlay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/display.h"
#include "app/fixed_step_run.h"
#include "app/run_frames.h"
#include "platform/formats/png_decoder.h"
#include "support/app/program_run.h"

namespace {

constexpr uint32_t kWidth = 640, kHeight = 360;
constexpr int kFps = 60;
constexpr const char* kSize = "640x360";

// The box [x0, x1) x [y0, y1) around the pixels that differ, and how many.
struct Box {
  uint32_t x0 = kWidth, y0 = kHeight, x1 = 0, y1 = 0;
  size_t count = 0;
};
Box Differing(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  Box box;
  for (uint32_t y = 0; y < kHeight; ++y)
    for (uint32_t x = 0; x < kWidth; ++x) {
      const size_t at = (size_t{y} * kWidth + x) * 4;
      if (std::equal(&a[at], &a[at + 4], &b[at])) continue;
      box = {std::min(box.x0, x), std::min(box.y0, y), std::max(box.x1, x + 1), std::max(box.y1, y + 1),
             box.count + 1};
    }
  return box;
}

// The one picture a headless run of the program writes with these options,
// decoded to RGBA; empty, with a failure, when it writes none.
std::vector<uint8_t> PictureOfARun(const std::string& options) {
  program_run::TempFolder folder("overlay_pictures");
  const program_run::Outcome run =
      program_run::RunKelvane("", "--frames '" + folder.Path() + "' --size " + kSize + " " + options);
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  if (folder.Files().size() != 1) {
    ADD_FAILURE() << "not one picture but " << folder.Files().size();
    return {};
  }
  std::ifstream in(folder.Path() + "/" + folder.Files().front(), std::ios::binary);
  const std::vector<char> png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::optional<gfx::ImageData> decoded = formats::DecodePng(png.data(), png.size());
  EXPECT_TRUE(decoded);
  return decoded ? decoded->rgba : std::vector<uint8_t>{};
}

class OverlayOverThePresentation : public ::testing::Test {
 protected:
  void SetUp() override {
    FixedStepRun::UseFixedStep();
    InitSound();
    DisplaySettings settings;
    settings.width = static_cast<float>(kWidth);
    settings.height = static_cast<float>(kHeight);
    if (!DisplayStartUpHeadless(settings)) GTEST_SKIP() << "no headless GL";
    overlay = std::make_unique<Overlay>(*GetDevice(), GetDevice()->GetRenderTarget(0));
    run = std::make_unique<FixedStepRun>(kFps);
  }
  void TearDown() override {
    run.reset();
    overlay.reset();
    DisplayTeardown();
  }

  // Draws the first frame at the time.
  void StepTo(double time) {
    run->SkipTo(time);
    shownTime = run->Demo().time;
    shownFrame = run->Frames();
    run->Step();
  }
  void ShowOverlay() { overlay->Show(run->Demo(), {shownTime, shownFrame}); }

  static std::vector<uint8_t> Rgb(const std::vector<uint8_t>& rgba) {
    std::vector<uint8_t> rgb;
    for (size_t i = 0; i < rgba.size(); i += 4) rgb.insert(rgb.end(), &rgba[i], &rgba[i + 3]);
    return rgb;
  }
  static std::vector<uint8_t> BackBuffer() {
    std::vector<uint8_t> rgba;
    DeviceReadBackBuffer(rgba);
    return rgba;
  }
  std::unique_ptr<Overlay> overlay;
  std::unique_ptr<FixedStepRun> run;
  float shownTime = 0.0f;
  long shownFrame = 0;
};

// The overlay sits in the top-left corner; taken away, the picture is as
// drawn, and the frame after it (drawn with whatever GL state the overlay
// left) is byte for byte the one a run that never drew it writes.
TEST_F(OverlayOverThePresentation, GoesWithoutATraceInThePictureOrTheNextFrame) {
  constexpr double kTime = 45.0;
  StepTo(kTime);
  const std::vector<uint8_t> drawn = BackBuffer();
  ShowOverlay();
  const std::vector<uint8_t> shown = BackBuffer();
  overlay->Hide();
  EXPECT_EQ(BackBuffer(), drawn) << "the picture under the overlay came back";
  // A panel eight pixels in from the corner, over less than the picture.
  const Box panel = Differing(drawn, shown);
  EXPECT_GT(panel.count, size_t{kWidth * kHeight / 20}) << "the overlay shows";
  EXPECT_EQ(panel.x0, 8u);
  EXPECT_EQ(panel.y0, 8u);
  EXPECT_LT(panel.y1, kHeight * 3 / 4);
  EXPECT_LT(panel.x1, kWidth);

  ASSERT_EQ(shownFrame, FirstFrameAt(kTime, kFps));
  run->Step();
  const std::vector<uint8_t> next = BackBuffer();
  const std::string frame = std::to_string(shownFrame + 1);
  const std::vector<uint8_t> written = PictureOfARun("--start 45 --at-frame " + frame);
  ASSERT_FALSE(written.empty());
  EXPECT_TRUE(Rgb(written) == Rgb(next)) << "frame " << frame << " differs from a run without the overlay";
}

// The rows named are those started whose time is not up, each with the
// class it started.
TEST_F(OverlayOverThePresentation, NamesTheRowsTheTimelineHasActive) {
  struct Case {
    double time;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {45.0, {"CBackground", "CStrip", "C3DLogo", "CInfoText"}},
      {89.5, {"CBackground", "CStrip", "C3DLogo", "CInfoText", "CWireframe", "CRGBSplit"}},
      {118.0, {"CBackground", "CZoomText"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.time);
    StepTo(c.time);
    const std::vector<std::string> lines = ActiveRowLines(run->Demo());
    ASSERT_EQ(lines.size(), c.names.size());
    for (size_t i = 0; i < lines.size(); ++i) {
      const std::string& line = lines[i];
      EXPECT_EQ(line.substr(line.size() - c.names[i].size() - 1), " " + c.names[i]) << line;
    }
  }
}

}  // namespace

namespace {

// The program draws the overlay into the pictures of a headless run only
// when asked: at three moments of the timeline it covers the top-left
// corner of the picture and leaves the rest as a run without it draws it.
TEST(OverlayInHeadlessPictures, OnlyWhenAskedAndOnlyInItsCorner) {
  for (const char* time : {"5", "45", "118"}) {
    SCOPED_TRACE(time);
    const std::string moment = std::string("--start ") + time + " --at " + time;
    const std::vector<uint8_t> plain = PictureOfARun(moment);
    const std::vector<uint8_t> withOverlay = PictureOfARun(moment + " --overlay");
    ASSERT_FALSE(plain.empty() || withOverlay.empty());
    const Box panel = Differing(plain, withOverlay);
    EXPECT_GT(panel.count, size_t{kWidth * kHeight / 20}) << "the overlay shows";
    EXPECT_EQ(panel.x0, 8u);
    EXPECT_EQ(panel.y0, 8u);
    EXPECT_LT(panel.y1, kHeight * 3 / 4);
  }
}

}  // namespace
