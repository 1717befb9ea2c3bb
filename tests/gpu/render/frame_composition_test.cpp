// The sequencer's composed frame on the real device: effects draw into the
// off-screen picture, which reaches the back buffer through the RGB split;
// information panels come after it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "app/display.h"
#include "app/keyboard.h"
#include "assets/music.h"
#include "assets/sync_table.h"
#include "core/demo.h"
#include "core/frame_clock.h"
#include "render/camera.h"
#include "render/draw2d.h"
#include "tests/support/audio/audio_fixture.h"
#include "tests/support/core/isolated_registry.h"
#include "tests/support/render/headless_display.h"

namespace rendertest {
namespace {

// Information panels draw onto the back buffer after the split; scene
// effects draw into the picture.
constexpr bool kPanel = true;
constexpr bool kScene = false;

// An effect that logs what it does, with the surface it draws on, and
// draws what it is given.
class DrawingEffect : public CEffect {
 public:
  DrawingEffect(EffectLog* effectLog, std::string effectName, bool drawnAfterSplit, std::function<void()> drawing = {})
      : log(effectLog), name(std::move(effectName)), draw(std::move(drawing)), afterSplit(drawnAfterSplit) {
    SetDuration(100.0f);
  }
  bool DrawnAfterSplit() const override { return afterSplit; }
  ~DrawingEffect() override { log->Add("delete " + name); }
  void Update(float dt) override {
    CEffect::Update(dt);
    log->Add("update " + name);
  }
  void Render() override {
    log->Add("render " + name + " on " + (onSurface ? onSurface() : std::string("?")));
    if (draw) draw();
  }

  EffectLog* log;
  std::string name;
  std::function<void()> draw;
  bool afterSplit;
  std::function<std::string()> onSurface;
};

class FrameComposition : public HeadlessDisplayTest {
 protected:
  static void SetUpTestSuite() {
    UseMusicClock();
    InitSound();
  }
  void SetUp() override {
    ReleaseAllKeys();
    endRequested = false;
  }

  // The frame in which effects run, of dt seconds.
  static void Frame(CDemo& demo, float dt) {
    frameDelta = dt;
    demo.RunFrame();
  }

  // The two-tone fixture, 0.3 s in: its first tone sits on the band the
  // split follows, so the music asks for a strong split.
  void PlayLoudMusic(CDemo& demo) {
    mp3 = test_audio::ReadAudioFixture("two_tones.mp3");
    ASSERT_FALSE(mp3.empty()) << "fixture missing";
    demo.music = OpenMusicFromMemory(mp3.data(), static_cast<int32_t>(mp3.size()));
    PlayMusic(demo.music);
    AdvanceMusicClock(0.3);
    ASSERT_GT(GetSyncValue(SyncRow::RGBPhase), 64.0f) << "the music should ask for a split of many pixels";
  }

  // "scene", "back buffer" or "other" for the surface now bound.
  std::function<std::string()> SurfaceNamer(CDemo& demo) {
    return [this, &demo] {
      const std::shared_ptr<gfx::Surface> bound = GetDevice()->GetRenderTarget(0);
      if (bound == demo.composer->picture->surface) return std::string("scene");
      return std::string(bound == BackBuffer() ? "back buffer" : "other");
    };
  }

  IsolatedRegistry isolated;  // no loading screen, no timeline effects
  EffectLog log;
  std::vector<unsigned char> mp3;
};

TEST_F(FrameComposition, ConstructionMakesTheCameraThePictureAndTheSplitProgram) {
  struct Case {
    DisplaySettings mode;
    uint32_t width, height;
  };
  const Case cases[] = {{Mode(1280, 720), 1280, 720}, {Mode(1280, 1024, 0), 1280, 819}};
  for (const Case& c : cases) {
    ASSERT_TRUE(StartDisplay(c.mode));
    {
      CDemo demo;
      ASSERT_NE(demo.camera, nullptr);
      EXPECT_EQ(GetCurrentCamera(), demo.camera.get());
      EXPECT_EQ(demo.camera->GetPosition().z, 180.0f);
      EXPECT_FLOAT_EQ(demo.camera->GetDepthRange(), 2000.0f - 0.1f);
      ASSERT_NE(demo.composer->picture, nullptr);
      ASSERT_NE(demo.composer->picture->texture, nullptr);
      EXPECT_EQ(demo.composer->picture->texture->Width(), c.width);
      EXPECT_EQ(demo.composer->picture->texture->Height(), c.height);
      EXPECT_NE(demo.composer->pass, nullptr) << "the RGB split program compiles";
      EXPECT_FALSE(demo.rgbSplitOn);
      EXPECT_EQ(demo.rgbSplitAmount, 0.0f);
    }
    EXPECT_EQ(GetCurrentCamera(), nullptr) << "no camera outlives the sequencer";
    StopDisplay();
  }
}

TEST_F(FrameComposition, WithoutSplitBackBufferIsExactWhateverTheMusic) {
  ASSERT_TRUE(StartDisplay(Mode(1280, 720)));
  std::unique_ptr<CTexture> pattern = MakeTexture(OpaquePattern(640, 720, 5));
  CDemo demo;
  demo.composer->alwaysOffScreen = true;
  PlayLoudMusic(demo);
  // Half the picture patterned, half left transparent white; a faint
  // overlay gives the scene's alpha values other than 0 and 1.
  demo.AddEffect(new DrawingEffect(&log, "scene", kScene, [&] {
    DrawTexturedQuad(pattern.get(), {0, 0}, {640, 720}, 0xFFFFFFFF);
    DrawQuad({600, 100}, {300, 300}, 0x40FF8000);
  }));
  Frame(demo, 0.02f);
  const Picture back = ReadBackBuffer();
  const Picture scene = ReadTarget(*demo.composer->picture);
  EXPECT_TRUE(Rgb(back.rgba) == Rgb(scene.rgba)) << "colour for colour";
  EXPECT_EQ(scene.At(1000, 600), 0x00FFFFFFu) << "the picture starts white with zero alpha";
  EXPECT_EQ(back.At(1000, 600), 0xFFFFFFFFu);
}

// An effect that switches the split on from its update, as the switch
// effect does, and draws a patterned picture with a faint overlay.
class SwitchingScene : public CEffect {
 public:
  SwitchingScene(CDemo& sequencer, const CTexture* picture, bool switchOn)
      : demo(sequencer), pattern(picture), on(switchOn) {
    SetDuration(100.0f);
  }
  void Update(float dt) override {
    CEffect::Update(dt);
    if (on) demo.SetRGBSplit(true);
  }
  void Render() override {
    DrawTexturedQuad(pattern, {0, 0}, {640, 720}, 0xFFFFFFFF);
    DrawQuad({600, 100}, {300, 300}, 0x40FF8000);
  }

 private:
  CDemo& demo;
  const CTexture* pattern;
  bool on;
};

// Drawing straight onto the back buffer while the split can only copy must
// give the colours of the frame drawn through the split (its alpha stays
// the drawing's: no output reads it), and a split that switches on within
// a frame, or has not quite died away, must still be drawn as through the
// split, alpha included.
TEST_F(FrameComposition, DirectDrawingGivesTheColoursOfTheSplitFrame) {
  ASSERT_TRUE(StartDisplay(Mode(1280, 720)));
  std::unique_ptr<CTexture> pattern = MakeTexture(OpaquePattern(640, 720, 5));
  struct Case {
    const char* name;
    bool switchOn;
    float amountBefore;
    uint32_t untouched;  // the direct frame where nothing was drawn
  };
  const Case cases[] = {
      {"split off", false, 0.0f, 0x00FFFFFF},
      {"split switched on in the frame", true, 0.0f, 0xFFFFFFFF},
      {"split dying away", false, 1e-30f, 0x00FFFFFF},
      {"split still visible", false, 0.5f, 0xFFFFFFFF},
  };
  for (const Case& c : cases) {
    std::vector<Picture> pictures;
    for (bool throughSplit : {true, false}) {
      CDemo demo;
      demo.composer->alwaysOffScreen = throughSplit;
      PlayLoudMusic(demo);
      demo.rgbSplitAmount = c.amountBefore;
      demo.AddEffect(new SwitchingScene(demo, pattern.get(), c.switchOn));
      Frame(demo, 0.02f);
      pictures.push_back(ReadBackBuffer());
      StopMusic(demo.music);
    }
    EXPECT_TRUE(Rgb(pictures[0].rgba) == Rgb(pictures[1].rgba)) << c.name;
    EXPECT_EQ(pictures[0].At(1000, 600), 0xFFFFFFFFu) << c.name << ": the split makes every pixel opaque";
    EXPECT_EQ(pictures[1].At(1000, 600), c.untouched) << c.name;
    if (c.untouched == 0xFFFFFFFFu) {
      EXPECT_TRUE(pictures[0].rgba == pictures[1].rgba) << c.name;
    }
  }
}

TEST_F(FrameComposition, SplitStrengthEasesTowardTheRequest) {
  ASSERT_TRUE(StartDisplay(Mode(1280, 720)));
  CDemo demo;
  demo.SetRGBSplit(true);
  EXPECT_TRUE(demo.rgbSplitOn);
  Frame(demo, 0.02f);
  EXPECT_FLOAT_EQ(demo.rgbSplitAmount, 0.04f);
  Frame(demo, 0.02f);
  EXPECT_FLOAT_EQ(demo.rgbSplitAmount, 0.0784f);

  struct Case {
    bool on;
    float from, dt, to;
  };
  const Case cases[] = {
      {true, 0.3f, 0.5f, 1.0f},    // a long frame reaches the request at once
      {true, 0.3f, 2.0f, 1.0f},    // and never overshoots it
      {false, 0.7f, 0.6f, 0.0f},
      {true, 0.25f, 0.0f, 0.25f},  // no time, no change
      {false, 1.0f, 0.02f, 0.96f},
  };
  for (const Case& c : cases) {
    demo.SetRGBSplit(c.on);
    demo.rgbSplitAmount = c.from;
    Frame(demo, c.dt);
    EXPECT_FLOAT_EQ(demo.rgbSplitAmount, c.to) << (c.on ? "on" : "off") << " from " << c.from << ", dt " << c.dt;
  }
}

// Over a back buffer that still holds the last frame (opaque red): through
// the split, the picture and the black bands cover all of it.
TEST_F(FrameComposition, ThePictureThroughTheSplitAndItsBandsCoverTheLastFrame) {
  struct Case {
    const char* name;
    DisplaySettings mode;
    uint32_t width, height, band;
  };
  const Case cases[] = {
      {"letterboxed", Mode(1024, 768, 0), 1024, 768, 96},  // "4:3": a 1024 x 576 picture
      {"filling", Mode(1280, 720), 1280, 720, 0},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(StartDisplay(c.mode));
    {
      CDemo demo;
      demo.composer->alwaysOffScreen = true;
      DeviceClearColor(0xFFFF0000);
      Frame(demo, 0.02f);
      const Picture back = ReadBackBuffer();
      EXPECT_EQ(back.Cover(0xFFFF0000).count, 0u) << c.name;
      const Picture::Coverage picture = back.Cover(0xFFFFFFFF);
      EXPECT_EQ(picture.x0, 0u) << c.name;
      EXPECT_EQ(picture.y0, c.band) << c.name;
      EXPECT_EQ(picture.x1, c.width) << c.name;
      EXPECT_EQ(picture.y1, c.height - c.band) << c.name;
      EXPECT_EQ(picture.count, uint64_t{c.width} * (c.height - 2 * c.band)) << c.name;
      EXPECT_EQ(back.Cover(0x00000000).count, uint64_t{c.width} * c.band * 2) << c.name << ": the bands are black";
    }
    StopDisplay();
  }
}

TEST_F(FrameComposition, PanelsUpdateInTurnButDrawAfterThePicture) {
  ASSERT_TRUE(StartDisplay(Mode(1280, 720)));
  CDemo demo;
  demo.composer->alwaysOffScreen = true;  // so the picture's surface tells the two apart
  auto add = [&](const char* name, bool afterSplit) {
    auto* effect = new DrawingEffect(&log, name, afterSplit);
    effect->onSurface = SurfaceNamer(demo);
    return effect;
  };
  DrawingEffect* first = add("first", kScene);
  DrawingEffect* panel = add("panel", kPanel);
  DrawingEffect* parent = add("parent", kScene);
  DrawingEffect* childPanel = add("child panel", kPanel);
  demo.AddEffect(first);
  demo.AddEffect(panel);
  demo.AddEffect(parent);
  parent->AddChild(childPanel);
  Frame(demo, 0.02f);
  EXPECT_EQ(log.calls, std::vector<std::string>({"update first", "render first on scene", "update panel",
                                                  "update parent", "render parent on scene", "update child panel",
                                                  "render child panel on scene", "render panel on back buffer"}))
      << "a panel that is another effect's child is drawn with its parent";
  parent->RemoveChild(childPanel);
  delete childPanel;
}

TEST_F(FrameComposition, PanelsAreUntouchedByTheSplit) {
  ASSERT_TRUE(StartDisplay(Mode(1280, 720)));
  CDemo demo;
  PlayLoudMusic(demo);
  demo.SetRGBSplit(true);
  demo.rgbSplitAmount = 1.0f;
  // Grey stripes: wherever the split acts, red, green and blue part ways.
  demo.AddEffect(new DrawingEffect(&log, "stripes", kScene, [] {
    DrawQuad({0, 0}, {1280, 720}, 0xFFFFFFFF);
    for (float x = 0; x < 1280; x += 80) DrawQuad({x, 0}, {40, 720}, 0xFF000000);
  }));
  const uint32_t green = 0xFF20A040;
  demo.AddEffect(new DrawingEffect(&log, "panel", kPanel, [green] { DrawQuad({100, 100}, {200, 100}, green); }));
  Frame(demo, 0.02f);
  const Picture back = ReadBackBuffer();
  const Picture::Coverage panel = back.Cover(green);
  EXPECT_EQ(panel.x0, 100u);
  EXPECT_EQ(panel.y0, 100u);
  EXPECT_EQ(panel.x1, 300u);
  EXPECT_EQ(panel.y1, 200u);
  EXPECT_EQ(panel.count, uint64_t{200} * 100) << "every pixel of the panel keeps its colour";
  uint64_t split = 0;
  for (uint32_t y = 0; y < back.height; ++y)
    for (uint32_t x = 0; x < back.width; ++x) {
      const uint32_t p = back.At(x, y);
      if (((p >> 16) & 0xFF) != ((p >> 8) & 0xFF)) ++split;
    }
  EXPECT_GT(split, uint64_t{1280} * 720 / 10) << "the split acted on the picture";
}

TEST_F(FrameComposition, SplitProgramShiftsEachChannelAlongItsOwnWave) {
  ASSERT_TRUE(StartDisplay(Mode(1280, 720)));
  CDemo demo;
  ASSERT_NE(demo.composer->pass, nullptr);
  // A ramp from black at the left to white at the right, in every channel.
  gfx::ImageData ramp{1280, 720, std::vector<uint8_t>(size_t{1280} * 720 * 4)};
  const auto level = [](float texel) { return std::clamp(texel, 0.0f, 1279.0f) * 255.0f / 1279.0f; };
  for (uint32_t y = 0; y < 720; ++y)
    for (uint32_t x = 0; x < 1280; ++x) {
      uint8_t* t = &ramp.rgba[(size_t{y} * 1280 + x) * 4];
      t[0] = t[1] = t[2] = static_cast<uint8_t>(std::lround(level(static_cast<float>(x))));
      t[3] = 255;
    }
  std::unique_ptr<CTexture> texture = MakeTexture(ramp);
  const float scale = 32.0f;
  demo.composer->pass->SetFloat("g_fScale", scale);
  DrawPostProcessQuad(demo.composer->pass.get(), texture.get(), {-1, -1}, {1280, 720});
  const Picture back = ReadBackBuffer();
  // Shift in texels: the wave times one display pixel (1 / 1280) times the
  // scale, times the texture's 1280 texels.
  float worst = 0;
  for (uint32_t y = 0; y < 720; y += 7) {
    const float v = (static_cast<float>(y) + 0.5f) / 720.0f;
    const float waves[3] = {std::sin(30 * v), std::cos(20 * v), std::cos(10 * v)};
    for (uint32_t x = 0; x < 1280; x += 13) {
      const uint32_t p = back.At(x, y);
      const uint32_t got[3] = {(p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF};
      for (int c = 0; c < 3; ++c) {
        const float expected = level(static_cast<float>(x) + waves[c] * scale);
        worst = std::max(worst, std::abs(static_cast<float>(got[c]) - expected));
      }
      ASSERT_EQ(p >> 24, 255u) << "alpha is 1";
    }
  }
  EXPECT_LT(worst, 1.5f) << "every channel within rounding of its shifted ramp";
}

TEST_F(FrameComposition, AFailedSceneBeginStillCleansUpRetiredEffects) {
  ASSERT_TRUE(StartDisplay(Mode(1280, 720)));
  CDemo demo;
  auto* staying = new DrawingEffect(&log, "staying", kScene);
  auto* leaving = new DrawingEffect(&log, "leaving", kScene);
  demo.AddEffect(staying);
  demo.AddEffect(leaving);
  demo.Retire(leaving);
  demo.time = 3.0f;
  demo.SetRGBSplit(true);
  ASSERT_TRUE(GetDevice()->BeginScene()) << "a scene already open makes the frame's begin fail";
  Frame(demo, 0.02f);
  GetDevice()->EndScene();
  EXPECT_EQ(log.calls, std::vector<std::string>({"delete leaving"})) << "nothing updated or drawn";
  EXPECT_EQ(demo.active, std::list<CEffect*>({staying}));
  EXPECT_EQ(demo.time, 3.0f) << "the clock stands still";
  EXPECT_EQ(demo.rgbSplitAmount, 0.0f);
  EXPECT_EQ(demo.timelineIndex, 1) << "the timeline step comes before the scene";
}

}  // namespace
}  // namespace rendertest
