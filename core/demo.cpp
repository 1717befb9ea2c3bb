#include "core/demo.h"

#include "app/frame_clock.h"
#include "core/effect_class.h"
#include "core/timeline.h"

bool endRequested = false;

void RequestEnd() { endRequested = true; }

namespace {
CDemo* theDemo = nullptr;
}

CDemo* GetDemo() { return theDemo; }

CDemo::CDemo() {
  theDemo = this;
  // The loading screen never expires by time: it retires itself when every
  // asset is in. Without its class the timeline simply starts at once.
  loading = CreateEffect(0, 100000.0f);
  if (loading) AddEffect(loading);
}

CDemo::~CDemo() {
  StopMusic(music);
  CloseMusic(music);
  for (CEffect* effect : active) delete effect;
  active.clear();
  retired.clear();
  if (theDemo == this) theDemo = nullptr;
}

void CDemo::AddEffect(CEffect* effect) { active.push_back(effect); }

void CDemo::Retire(CEffect* effect) {
  retired.push_back(effect);
  if (effect == loading) loading = nullptr;
}

void CDemo::RequestEnd() { ::RequestEnd(); }

void CDemo::StartMusic() {
  music = OpenMusic(160);
  PlayMusic(music);
}

void CDemo::StepTimeline() {
  if (timelineIndex == TimelineRowCount) {
    if (active.empty()) RequestEnd();
    return;
  }
  const TimelineEntry& row = Timeline[timelineIndex];
  if (time + Timeline[0].start < row.start) return;
  if (row.id != kNoEffect) {
    // A class that is not registered starts nothing.
    if (CEffect* effect = CreateEffect(row.id, row.duration)) AddEffect(effect);
  }
  timelineIndex += 1;
}

void CDemo::UpdateAndRender(float dt) {
  for (CEffect* effect : active) {
    effect->Update(dt);
    effect->Render();
    for (CEffect* child : effect->GetChildren()) {
      child->Update(dt);
      child->Render();
    }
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
  if (!loading) StepTimeline();
  float dt = GetScaledDelta();
  UpdateAndRender(dt);
  if (!loading) time += dt;
  CleanUpRetired();
}
