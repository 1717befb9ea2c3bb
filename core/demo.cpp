#include "core/demo.h"

#include "assets/sync_table.h"
#include "core/effect_class.h"
#include "core/frame_clock.h"
#include "core/timeline.h"
#include "data/resource_ids.h"
#include "render/camera.h"
#include "render/device_context.h"

bool endRequested = false;

void RequestEnd() { endRequested = true; }

namespace {

CDemo* theDemo = nullptr;

// Below this the eased split strength has died away for any music.
constexpr float kIdleSplitAmount = 1e-6f;

}  // namespace

CDemo* GetDemo() { return theDemo; }

CDemo::CDemo() {
  theDemo = this;
  // One camera for every 3D effect; each sets it as it needs.
  camera = std::make_unique<CCamera>();
  PlaceCamera();
  SetCurrentCamera(camera.get());
  // The off-screen picture every effect but the panels draws into, and the
  // split it goes through.
  composer = std::make_unique<FrameComposer>(ShaderId::RGBSplit, "Data\\RGBSplit.fx");
  // The loading screen never expires by time: it retires itself when every
  // asset is in. Without its class the timeline simply starts at once.
  loading = CreateEffect(EffectClassId::Loading, 100000.0f);
  if (loading) AddEffect(loading);
}

CDemo::~CDemo() {
  StopMusic(music);
  CloseMusic(music);
  for (CEffect* effect : active) delete effect;
  active.clear();
  retired.clear();
  composer.reset();
  if (GetCurrentCamera() == camera.get()) SetCurrentCamera(nullptr);
  camera.reset();
  if (theDemo == this) theDemo = nullptr;
}

// Where every run begins: in front of the origin, looking at it.
void CDemo::PlaceCamera() {
  camera->SetNearFar(0.1f, 2000.0f);
  camera->SetPosition(Vector3(0.0f, 0.0f, 180.0f));
  camera->SetTarget(Vector3(0.0f, 0.0f, 0.0f), Vector3(0.0f, 1.0f, 0.0f));
}

void CDemo::PlayAlone(EffectClassId id, float seconds) {
  aloneRow = TimelineEntry{id, 0.0f, seconds};
  rows = std::span<const TimelineEntry>(&aloneRow, 1);
  playingAlone = true;
  endTime = seconds;
}

void CDemo::AddEffect(CEffect* effect) { active.push_back(effect); }

void CDemo::Retire(CEffect* effect) {
  retired.push_back(effect);
  if (effect == loading) loading = nullptr;
}

void CDemo::RequestEnd() { ::RequestEnd(); }

void CDemo::StartMusic() {
  // A second loading screen, played alone, must not open a second stream
  // over the first.
  if (music) return;
  music = OpenMusic(ResourceId::Soundtrack);
  PlayMusic(music);
}

void CDemo::SetRGBSplit(bool on) { rgbSplitOn = on; }

void CDemo::StepTimeline() {
  if (time >= endTime) {
    RequestEnd();
    return;
  }
  if (timelineIndex == static_cast<int32_t>(rows.size())) {
    if (active.empty()) RequestEnd();
    return;
  }
  const TimelineEntry& row = rows[static_cast<size_t>(timelineIndex)];
  if (time + rows[0].start < row.start) return;
  // The loading screen moved the camera for its arrows; an effect alone
  // gets it as the run began.
  if (playingAlone) PlaceCamera();
  if (row.id != EffectClassId::None) {
    // A class that is not registered starts nothing.
    if (CEffect* effect = CreateEffect(row.id, row.duration)) AddEffect(effect);
  }
  timelineIndex += 1;
}

void CDemo::UpdateAndRender(float dt) {
  for (CEffect* effect : active) {
    effect->Update(dt);
    if (!effect->DrawnAfterSplit()) effect->Render();
    for (CEffect* child : effect->GetChildren()) {
      child->Update(dt);
      child->Render();
    }
  }
}

void CDemo::SmoothRGBSplit(float dt) {
  const float target = rgbSplitOn ? 1.0f : 0.0f;
  const float rate = 2.0f * dt >= 1.0f ? 1.0f : 2.0f * dt;
  rgbSplitAmount = rgbSplitAmount + (target - rgbSplitAmount) * rate;
}

bool CDemo::SplitIdle() const { return !rgbSplitOn && rgbSplitAmount < kIdleSplitAmount; }

void CDemo::RenderAfterSplit() {
  for (CEffect* effect : active) {
    if (effect->DrawnAfterSplit()) effect->Render();
  }
}

void CDemo::CleanUpRetired() {
  for (CEffect* gone : retired) {
    for (CEffect* effect : active) effect->RemoveChild(gone);
  }
  for (CEffect* gone : retired) {
    active.remove(gone);
    delete gone;
  }
  retired.clear();
}

void CDemo::RunFrame() {
  // The timeline waits for the loading screen.
  if (!loading) StepTimeline();
  const float dt = GetScaledDelta();
  if (DeviceBeginScene()) {
    composer->BeginPicture(SplitIdle());
    // The picture starts each frame white with zero alpha.
    DeviceClearDepth(1.0f);
    DeviceClearColor(0x00FFFFFF);
    UpdateAndRender(dt);
    SmoothRGBSplit(dt);
    // The split's strength: the music's share, eased in and out by the switch.
    composer->EndPicture(GetSyncValue(SyncRow::RGBPhase) * rgbSplitAmount);
    // The panels on top, untouched by the split; their updates ran above.
    RenderAfterSplit();
    // The timeline's clock stands still while loading.
    if (!loading) time += dt;
    DeviceEndScene();
  }
  // Retired effects go even when the scene could not begin.
  CleanUpRetired();
}
