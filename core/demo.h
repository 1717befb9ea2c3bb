#pragma once
#include <cstdint>
#include <list>

#include "assets/music.h"
#include "core/effect.h"

// The sequencer: runs the timeline, owns the active effects and destroys
// them when they are retired.
class CDemo {
 public:
  CDemo();
  // Empties both lists; effects still active are destroyed too, so a run
  // ended early (Escape) leaves nothing behind.
  ~CDemo();
  CDemo(const CDemo&) = delete;
  CDemo& operator=(const CDemo&) = delete;

  void AddEffect(CEffect* effect);
  // Queues the effect for destruction at the end of the frame.
  void Retire(CEffect* effect);
  void RunFrame();
  void RequestEnd();
  // Opens the soundtrack and plays it; the loading screen calls it when
  // every asset is in.
  void StartMusic();

  CEffect* loading = nullptr;
  std::list<CEffect*> active;
  std::list<CEffect*> retired;
  int32_t timelineIndex = 0;
  float time = 0.0f;
  MusicStream* music = nullptr;  // null until StartMusic

 private:
  // Starts at most one due row, or ends the run.
  void StepTimeline();
  void UpdateAndRender(float dt);
  void CleanUpRetired();
};

CDemo* GetDemo();

extern bool endRequested;
void RequestEnd();
