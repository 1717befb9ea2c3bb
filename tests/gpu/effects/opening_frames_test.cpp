#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/display.h"
#include "app/fixed_step_run.h"
#include "assets/music.h"
#include "core/timeline.h"
#include "platform/formats/png_encoder.h"
#include "tests/support/effects/scene_data.h"

namespace {

using namespace scenetest;

constexpr int kFps = 25;
constexpr float kStep = 1.0f / kFps;
constexpr uint32_t kWidth = 640, kHeight = 360;  // half a virtual unit per pixel

struct Frame {
  std::vector<uint8_t> rgba;
  long frame = -1;
};

// Moments of the run to look at: a loading frame by number, or the first
// frame whose timeline clock (after the frame) has reached a time.
struct Moment {
  const char* name;
  long loadingFrame;  // -1: by timeline time
  float time;
};

constexpr Moment kMoments[] = {
    {"loading_first", 0, 0},  {"loading_complete", 81, 0}, {"wipe_midway", 131, 0}, {"t00.90", -1, 0.9f},
    {"t02.00", -1, 2.0f},     {"t05.50", -1, 5.5f},        {"t08.50", -1, 8.5f},     {"t19.60", -1, 19.6f},
    {"t24.00", -1, 24.0f},    {"t25.40", -1, 25.4f},       {"t27.00", -1, 27.0f},    {"t30.24", -1, 30.24f},
};

// The opening, played once per test program by the real sequencer with the
// test's own pictures at a fixed step, as far as the tests ask for it.
// KV_FRAMES_DIR=folder keeps the pictures for people to look at.
class Opening {
 public:
  static Opening& Get() {
    static Opening* opening = [] {
      auto* made = new Opening();
      std::atexit([] { delete Get().Release(); });
      return made;
    }();
    return *opening;
  }

  const Frame& At(const char* name) {
    while (!frames.count(name) && Running()) StepOnce();
    static const Frame none;
    auto found = frames.find(name);
    return found == frames.end() ? none : found->second;
  }
  // Updates of a timeline row's effect up to a captured frame, that frame
  // included: since it started, and since it expired (0 before).
  long Updates(size_t row, const Frame& frame) const { return frame.frame - rowStartFrame[row] + 1; }
  long OutroUpdates(size_t row, const Frame& frame) const {
    return rowExpiryFrame[row] < 0 || frame.frame < rowExpiryFrame[row] ? 0 : frame.frame - rowExpiryFrame[row] + 1;
  }
  float Age(size_t row, const Frame& frame) const { return static_cast<float>(Updates(row, frame)) * kStep; }
  float OutroAge(size_t row, const Frame& frame) const {
    return static_cast<float>(OutroUpdates(row, frame)) * kStep;
  }

  // The frame in which the loading screen retires.
  const Frame& LastLoadingFrame() {
    while (loadingRetiredFrame < 0 && Running()) StepOnce();
    return lastLoadingFrame;
  }

  long loadingRetiredFrame = -1;

 private:
  Opening() {
    FixedStepRun::UseFixedStep();
    InitSound();
    DisplaySettings settings;
    settings.width = static_cast<float>(kWidth);
    settings.height = static_cast<float>(kHeight);
    if (DisplayStartUpHeadless(settings)) run = std::make_unique<FixedStepRun>(kFps);
  }
  Opening* Release() {
    run.reset();
    DisplayTeardown();
    return this;
  }

  // Until the last moment is met or the presentation ends.
  bool Running() const { return run && next < std::size(kMoments) && !endRequested; }

  void StepOnce() {
    CDemo& demo = run->Demo();
    const long frame = run->Frames();
    const int32_t rowBefore = demo.timelineIndex;
    const bool loadingBefore = demo.loading != nullptr;
    run->Step();
    if (demo.timelineIndex != rowBefore) {
      rowStartFrame[static_cast<size_t>(rowBefore)] = frame;
      rowEffect[static_cast<size_t>(rowBefore)] = demo.active.back();
    }
    NoteExpiries(demo, frame);
    const Moment& moment = kMoments[next];
    const bool due = moment.loadingFrame >= 0 ? loadingBefore && frame == moment.loadingFrame
                                              : !loadingBefore && demo.time >= moment.time - 0.001f;
    const bool retiring = loadingBefore && !demo.loading;
    // A loading frame the run has gone past is missed: the test asking for
    // it then fails on an empty frame instead of stepping for ever.
    if (!due && moment.loadingFrame >= 0 && frame >= moment.loadingFrame) ++next;
    if (!due && !retiring) return;
    Frame captured;
    captured.frame = frame;
    DeviceReadBackBuffer(captured.rgba);
    if (retiring) {
      loadingRetiredFrame = frame;
      lastLoadingFrame = captured;
    }
    if (due) {
      Keep(moment.name, captured);
      frames[moment.name] = std::move(captured);
      ++next;
    }
  }

  // An effect is known by its address only while it is active.
  void NoteExpiries(const CDemo& demo, long frame) {
    for (size_t row = 0; row < rowEffect.size(); ++row) {
      CEffect* effect = rowEffect[row];
      if (!effect || rowExpiryFrame[row] >= 0) continue;
      if (std::find(demo.active.begin(), demo.active.end(), effect) == demo.active.end()) {
        rowEffect[row] = nullptr;
      } else if (effect->ending) {
        rowExpiryFrame[row] = frame;
      }
    }
  }

  static void Keep(const char* name, const Frame& frame) {
    const char* folder = std::getenv("KV_FRAMES_DIR");
    if (!folder || frame.rgba.empty()) return;
    std::filesystem::create_directories(folder);
    formats::WritePngFile(std::string(folder) + "/" + name + ".png", frame.rgba.data(), kWidth, kHeight,
                          formats::PngChannels::Rgba);
  }

  SceneData data;
  std::unique_ptr<FixedStepRun> run;
  size_t next = 0;
  std::map<std::string, Frame> frames;
  Frame lastLoadingFrame;
  std::vector<long> rowStartFrame = std::vector<long>(TimelineRowCount, -1);
  std::vector<long> rowExpiryFrame = std::vector<long>(TimelineRowCount, -1);
  std::vector<CEffect*> rowEffect = std::vector<CEffect*>(TimelineRowCount, nullptr);
};

// --- What the frames should hold, from the rules of each scene ---

struct Rgb {
  float r, g, b;
};

constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kBlack{0, 0, 0};

Rgb Of(uint32_t colour) {
  return {static_cast<float>(colour >> 16 & 0xFF), static_cast<float>(colour >> 8 & 0xFF),
          static_cast<float>(colour & 0xFF)};
}

// Blending by the source alpha, given as a byte.
Rgb Over(Rgb under, Rgb colour, float alpha) {
  const float a = alpha / 255.0f;
  return {under.r + (colour.r - under.r) * a, under.g + (colour.g - under.g) * a, under.b + (colour.b - under.b) * a};
}
Rgb Over(Rgb under, uint32_t colour, float alpha) { return Over(under, Of(colour), alpha); }

float Clamp01(float x) { return x <= 0 ? 0 : (x >= 1 ? 1 : x); }

// The backdrop at a pixel for a reveal value: the five layers of the test's
// pictures, anchored in the corners, over the white clear colour. Points
// are taken a few pixels away from every edge.
Rgb Backdrop(float x, float y, float reveal) {
  auto alpha = [reveal](float offset, float scale) { return std::trunc(Clamp01(reveal - offset) * scale); };
  Rgb p = kWhite;
  if (x < 160 && y > 328) p = Over(p, kCurveColour, alpha(0.0f, 255.0f));     // 320 x 64 units
  if (x < 32 && y > 328) p = Over(p, kStripesColour, alpha(0.25f, 255.0f));   // 64 x 64
  if (x > 512 && y < 64) p = Over(p, kTopColour, alpha(0.5f, 255.0f));        // 256 x 128
  // Transparent white at the top to grey at the bottom.
  const float t = y / static_cast<float>(kHeight);
  const float grey = 255.0f + (128.0f - 255.0f) * t;
  p = Over(p, Rgb{grey, grey, grey}, alpha(0.5f, 128.0f) * t);
  if (x > 608 && y < 64) p = Over(p, kCornerArrowColour, alpha(0.75f, 64.0f));  // 64 x 128
  return p;
}

// The alpha byte of a title card at a pixel column: the left and right
// edges' alphas, interpolated across the screen.
float CardAlpha(float fade, float x) {
  const float left = std::trunc(Clamp01(fade) * 255.0f);
  const float right = std::trunc(Clamp01(fade - 1.0f) * 255.0f);
  const float u = (x - 0.5f) / static_cast<float>(kWidth);
  return left + (right - left) * u;
}


// A title card's fade: half a unit a second in, then from 2 down a unit a
// second from the frame of its expiry on.
float CardFade(const Opening& opening, size_t row, const Frame& frame) {
  return opening.OutroUpdates(row, frame) > 0 ? 2.0f - opening.OutroAge(row, frame) : 0.5f * opening.Age(row, frame);
}

// The emblem's scale after its intro: the damped spring of its rules.
float EmblemScaleAtExpiry(long introUpdates) {
  float phase = 0, amplitude = 1, scale = 0;
  for (long i = 0; i < introUpdates; ++i) {
    phase += kStep * 8.0f;
    amplitude += (0.0f - amplitude) * kStep;
    scale = 1.0f - std::cos(phase) * amplitude;
  }
  return scale;
}

struct Expectation {
  uint32_t x, y;
  Rgb colour;
};

void ExpectPixels(const Frame& frame, const std::vector<Expectation>& expected, float tolerance) {
  ASSERT_EQ(frame.rgba.size(), size_t{kWidth} * kHeight * 4) << "frame not captured";
  for (const Expectation& e : expected) {
    const uint8_t* p = &frame.rgba[(size_t{e.y} * kWidth + e.x) * 4];
    SCOPED_TRACE(::testing::Message() << "pixel (" << e.x << ", " << e.y << ") of frame " << frame.frame
                                      << " is (" << int{p[0]} << ", " << int{p[1]} << ", " << int{p[2]} << ")");
    EXPECT_NEAR(p[0], e.colour.r, tolerance);
    EXPECT_NEAR(p[1], e.colour.g, tolerance);
    EXPECT_NEAR(p[2], e.colour.b, tolerance);
  }
}

// Rows of the built-in timeline.
constexpr size_t kBackgroundRow = 0, kFirstCardRow = 1, kSecondCardRow = 2, kThirdCardRow = 3, kEmblemRow = 4,
                 kTitleRow = 5;

TEST(OpeningFrames, LoadingBarFillsAndTheWipeCoversTheScreen) {
  Opening& opening = Opening::Get();
  // The test's bar picture is 256 x 64 units, centred: pixels 257..384 x
  // 165..196 (half a pixel on). The fill starts 38 in and 51 down, 15
  // pixels high, so it runs out of this smaller frame.
  const Rgb bar = Of(kBarColour);
  ExpectPixels(opening.At("loading_first"),
               {{300, 175, bar}, {259, 167, bar}, {382, 194, bar}, {254, 175, kBlack}, {387, 175, kBlack},
                {300, 162, kBlack}, {300, 199, kBlack},
                // 440 / 81 units: two pixels of fill.
                {275, 192, kWhite}, {276, 201, kWhite}, {277, 192, bar}, {273, 192, bar}},
               2);
  ExpectPixels(opening.At("loading_complete"),
               {{300, 175, bar}, {280, 192, kWhite}, {490, 201, kWhite}, {497, 192, kBlack},
                // The wipe is off screen; the arrows' heads sit on the origin, right of the centre.
                {20, 20, kBlack}, {630, 350, kBlack}, {436, 180, kWhite}},
               2);
  // After 50 frames of wiping the tip is at 1024 units: pixel 512, its
  // edges rising and falling a pixel per pixel.
  ExpectPixels(opening.At("wipe_midway"),
               {{516, 180, kWhite}, {600, 180, kWhite}, {636, 60, kWhite}, {636, 300, kWhite}, {610, 100, kWhite},
                // The arrows still start at the origin.
                {430, 180, kWhite}},
               2);

  const std::vector<uint8_t>& last = opening.LastLoadingFrame().rgba;
  ASSERT_EQ(opening.loadingRetiredFrame, 81 + 67) << "5480 units at 2048 a second, 25 frames a second";
  size_t notWhite = 0;
  for (size_t i = 0; i < last.size(); i += 4) notWhite += last[i] != 255 || last[i + 1] != 255 || last[i + 2] != 255;
  EXPECT_EQ(notWhite, 0u) << "the last loading frame is all white";
}

TEST(OpeningFrames, BackdropFadesInLayerByLayerInItsCorners) {
  Opening& opening = Opening::Get();
  const Frame& early = opening.At("t00.90");
  const float earlyReveal = 0.3f * opening.Age(kBackgroundRow, early);
  const Frame& late = opening.At("t24.00");  // every layer at its most
  const float lateReveal = 0.3f * opening.Age(kBackgroundRow, late);
  ASSERT_GT(lateReveal, 1.75f);
  for (const auto& [frame, reveal] : {std::pair{&early, earlyReveal}, std::pair{&late, lateReveal}}) {
    SCOPED_TRACE(::testing::Message() << "reveal " << reveal);
    std::vector<Expectation> expected;
    // Bottom-left: stripes over the curve; top-right: the corner arrow
    // over the top; the gradient between them; and points beside them.
    const float points[][2] = {{10, 350}, {28, 332}, {100, 350}, {156, 340}, {164, 350}, {100, 320}, {320, 10},
                               {320, 300}, {500, 30}, {516, 4}, {560, 60}, {604, 30}, {612, 30}, {636, 60}};
    for (const auto& [x, y] : points) {
      expected.push_back({static_cast<uint32_t>(x), static_cast<uint32_t>(y), Backdrop(x, y, reveal)});
    }
    ExpectPixels(*frame, expected, 2);
  }
}

TEST(OpeningFrames, TitleCardsWipeInFromTheLeftAndCrossFade) {
  Opening& opening = Opening::Get();
  auto backdrop = [&](const Frame& frame, float x, float y) {
    return Backdrop(x, y, 0.3f * opening.Age(kBackgroundRow, frame));
  };

  // The first card half in: its left edge at half alpha, its right edge clear.
  const Frame& fadingIn = opening.At("t02.00");
  const float fadeIn = CardFade(opening, kFirstCardRow, fadingIn);
  ASSERT_NEAR(fadeIn, 0.5f, 0.03f);
  std::vector<Expectation> expected;
  for (float x : {4.0f, 150.0f, 320.0f, 480.0f, 636.0f}) {
    for (float y : {30.0f, 180.0f, 350.0f}) {
      expected.push_back({static_cast<uint32_t>(x), static_cast<uint32_t>(y),
                          Over(backdrop(fadingIn, x, y), kCardColours[0], CardAlpha(fadeIn, x))});
    }
  }
  ExpectPixels(fadingIn, expected, 3);

  // Fully in: the whole screen, whatever the picture's size.
  const Rgb first = Of(kCardColours[0]);
  ExpectPixels(opening.At("t05.50"), {{1, 1, first}, {320, 180, first}, {638, 358, first}, {100, 350, first}}, 1);

  // The first card going out as the second comes in, over it.
  const Frame& crossing = opening.At("t08.50");
  const float fadeOut = CardFade(opening, kFirstCardRow, crossing);
  const float fadeNext = CardFade(opening, kSecondCardRow, crossing);
  ASSERT_NEAR(fadeOut, 0.5f, 0.06f);
  ASSERT_NEAR(fadeNext, 0.25f, 0.03f);
  expected.clear();
  for (float x : {4.0f, 320.0f, 636.0f}) {
    const Rgb under = Over(backdrop(crossing, x, 180), kCardColours[0], CardAlpha(fadeOut, x));
    expected.push_back({static_cast<uint32_t>(x), 180, Over(under, kCardColours[1], CardAlpha(fadeNext, x))});
  }
  ExpectPixels(crossing, expected, 3);

  // The third card's right edge going out after its short four seconds.
  const Frame& leaving = opening.At("t19.60");
  const float fadeLast = CardFade(opening, kThirdCardRow, leaving);
  ASSERT_NEAR(fadeLast, 1.4f, 0.06f);
  expected.clear();
  for (float x : {4.0f, 320.0f, 636.0f}) {
    expected.push_back(
        {static_cast<uint32_t>(x), 180, Over(backdrop(leaving, x, 180), kCardColours[2], CardAlpha(fadeLast, x))});
  }
  ExpectPixels(leaving, expected, 3);
}

TEST(OpeningFrames, EmblemStandsUprightThenTurnsAQuarterAway) {
  Opening& opening = Opening::Get();
  const Frame& holding = opening.At("t24.00");
  const float reveal = 0.3f * opening.Age(kBackgroundRow, holding);
  // Scale 1 within 2 %: the 512-pixel picture drawn 256 units, 128 pixels
  // wide, centred on (320, 180); its edges near 256.5, 384.5, 116.5, 244.5.
  const Rgb tl = Of(kEmblemColours[0]), tr = Of(kEmblemColours[1]), bl = Of(kEmblemColours[2]),
            br = Of(kEmblemColours[3]);
  ExpectPixels(holding,
               {{290, 150, tl}, {350, 150, tr}, {290, 210, bl}, {350, 210, br}, {261, 121, tl}, {380, 240, br},
                {251, 150, Backdrop(251, 150, reveal)}, {390, 210, Backdrop(390, 210, reveal)},
                {290, 111, Backdrop(290, 111, reveal)}, {350, 250, Backdrop(350, 250, reveal)}},
               2);

  // Spun to about angle 0 in its outro, three times larger and dimmed, under
  // the main title fading in: at angle 0 the picture lies a quarter-turn
  // clockwise, its top-left corner at the top right.
  const Frame& spinning = opening.At("t25.40");
  const long outroUpdates = opening.OutroUpdates(kEmblemRow, spinning);
  ASSERT_NEAR(outroUpdates, 0.4f * kFps, 1);
  const float scale = EmblemScaleAtExpiry(opening.Updates(kEmblemRow, spinning) - outroUpdates) *
                      std::pow(1.0f + 3.0f * kStep, static_cast<float>(outroUpdates));
  const float emblemAlpha = std::trunc((1.0f - std::sqrt(scale) * 0.1f) * 255.0f);
  const float titleAlpha = std::trunc(std::min(opening.Age(kTitleRow, spinning) * 256.0f, 255.0f));
  const float spinReveal = 0.3f * opening.Age(kBackgroundRow, spinning);
  std::vector<Expectation> expected;
  const struct {
    uint32_t x, y, colour;
  } quarters[] = {{280, 140, kEmblemColours[2]}, {360, 140, kEmblemColours[0]}, {280, 220, kEmblemColours[3]},
                  {360, 220, kEmblemColours[1]}};
  for (const auto& q : quarters) {
    const Rgb under = Backdrop(static_cast<float>(q.x), static_cast<float>(q.y), spinReveal);
    const Rgb emblem = Over(under, q.colour, emblemAlpha);
    expected.push_back({q.x, q.y, Over(emblem, kTitleColour, titleAlpha)});
  }
  ExpectPixels(spinning, expected, 4);
}

TEST(OpeningFrames, MainTitleFadesInHoldsAndFadesOutTwiceAsFast) {
  Opening& opening = Opening::Get();
  const Rgb title = Of(kTitleColour);
  ExpectPixels(opening.At("t27.00"), {{1, 1, title}, {320, 180, title}, {638, 358, title}, {20, 345, title}}, 1);

  const Frame& leaving = opening.At("t30.24");
  const float reveal = 0.3f * opening.Age(kBackgroundRow, leaving);
  const float outro = opening.OutroAge(kTitleRow, leaving);
  ASSERT_NEAR(outro, 0.24f, 0.041f);
  const float alpha = std::trunc(255.0f - outro * 512.0f);
  ExpectPixels(leaving,
               {{10, 10, Over(Backdrop(10, 10, reveal), kTitleColour, alpha)},
                {630, 350, Over(Backdrop(630, 350, reveal), kTitleColour, alpha)}},
               3);
}

}  // namespace
