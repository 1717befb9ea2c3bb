/*
 * Records the device calls the showcase makes with real assets, and searches them as strings. The
 * first suite starts the music clock, sound, display and renderer, then preloads; later suites
 * find the device and return. Each test builds a sequencer with one showcase in it and can start
 * music to raise the sync values before calling RenderCalls.
 */
#include "tests/support/effects/showcase_calls.h"

#include <algorithm>

#include "app/display.h"
#include "assets/assets.h"
#include "assets/music.h"
#include "assets/sync_table.h"
#include "core/effect_class.h"
#include "core/timeline.h"
#include "effects/logo_3d.h"
#include "render/camera.h"
#include "render/device_context.h"
#include "render/scene_targets.h"
#include "tests/support/audio/audio_fixture.h"
#include "tests/support/core/isolated_registry.h"
#include "tests/support/effects/program_start.h"
#include "tests/support/effects/showcase_scene.h"

namespace showcasetest {

void ShowcaseCalls::SetUpTestSuite() {
  if (GetDevice()) return;
  UseMusicClock();
  InitSound();
  DisplaySettings settings;
  settings.width = 1280.0f;
  settings.height = 720.0f;
  ASSERT_TRUE(DisplayStartUpOnDevice(std::make_unique<gfx::RecordingDevice>(1280, 720), settings));
  InitRenderer();
  float progress = 0.0f;
  while (!PreloadStep(progress)) {
  }
}

void ShowcaseCalls::SetUp() {
  ASSERT_NE(GetDevice(), nullptr);
  {
    // Isolation must end with this block: the sequencer is built without factories, but
    // CreateEffect below needs the Logo3D one.
    IsolatedRegistry noLoadingScreen;
    demo = std::make_unique<CDemo>();
  }
  demo->timelineIndex = TimelineRowCount;
  demo->camera->SetPosition(Vector3(0.0f, 0.0f, kCameraDistance));
  demo->camera->SetTarget(Vector3::Zero, Vector3::UnitY);
  showcase = static_cast<C3DLogo*>(CreateEffect(EffectClassId::Logo3D, 100.0f));
  ASSERT_NE(showcase, nullptr);
  demo->AddEffect(showcase);
  SetWireframeOverlay(false);
  // Comes last, so calls made while setting up do not count as the test's own.
  Device().ClearCalls();
}

void ShowcaseCalls::TearDown() {
  demo.reset();
  // What was heard last fades from the spectrum only as the clock moves on.
  AdvanceMusicClock(1.0);
  scenetest::ResetEffectsToProgramStart();
  SetWireframeOverlay(false);
}

gfx::RecordingDevice& ShowcaseCalls::Device() const { return *static_cast<gfx::RecordingDevice*>(GetDevice()); }

std::vector<std::string> ShowcaseCalls::RenderCalls() {
  Device().ClearCalls();
  showcase->Render();
  return Device().CallStrings();
}

void ShowcaseCalls::PlayLoudMusic() {
  // Kept in a member rather than a local, so the bytes outlive this call while the music opened
  // from them plays.
  music = test_audio::ReadAudioFixture("two_tones.mp3");
  ASSERT_FALSE(music.empty()) << "fixture missing";
  demo->music = OpenMusicFromMemory(music.data(), static_cast<int32_t>(music.size()));
  PlayMusic(demo->music);
  // Halfway through the first tone, which lasts 0.6 s; the check below proves the sound reached
  // the sync values before a test relies on it.
  AdvanceMusicClock(0.3);
  ASSERT_GT(GetSyncValue(SyncRow::ObjectWireframe), 1.0f) << "the music should reach band 100";
}

size_t CountOf(const std::vector<std::string>& calls, const std::string& call) {
  return static_cast<size_t>(std::count(calls.begin(), calls.end(), call));
}

// Matches a prefix, where CountOf needs the whole string, so a call is found whatever its
// arguments. A missing call gives -1, which is less than any index: rule it out before comparing
// positions.
long FirstOf(const std::vector<std::string>& calls, const std::string& prefix) {
  for (size_t i = 0; i < calls.size(); ++i)
    if (calls[i].starts_with(prefix)) return static_cast<long>(i);
  return -1;
}

long LastOf(const std::vector<std::string>& calls, const std::string& prefix) {
  // The test comes before the decrement, so three calls are visited as 2, 1, 0 and an empty list
  // is never indexed.
  for (size_t i = calls.size(); i-- > 0;)
    if (calls[i].starts_with(prefix)) return static_cast<long>(i);
  return -1;
}

}  // namespace showcasetest
