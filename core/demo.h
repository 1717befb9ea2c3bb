#pragma once
#include <cstdint>
#include <limits>
#include <list>
#include <memory>
#include <span>

#include "assets/music.h"
#include "core/effect.h"
#include "core/timeline.h"
#include "render/frame_composer.h"

class CCamera;

// The sequencer: runs the timeline, owns the active effects and destroys
// them when they are retired. Each frame the effects draw into an
// off-screen picture, which reaches the back buffer through the RGB-split
// pass; information panels are drawn after that pass, so it never touches
// them.
class CDemo {
 public:
  // Makes the shared camera current, creates the off-screen picture and the
  // RGB-split program, then starts the loading screen.
  CDemo();
  // Empties both lists; effects still active are destroyed too, so a run
  // ended early (Escape) leaves nothing behind.
  ~CDemo();
  CDemo(const CDemo&) = delete;
  CDemo& operator=(const CDemo&) = delete;

  // In place of the timeline: the effect class alone, started in the frame
  // after loading as the first row would be, with the camera as this
  // constructor placed it. The run ends `seconds` later, or when nothing
  // is left.
  void PlayAlone(EffectClassId id, float seconds);

  void AddEffect(CEffect* effect);
  // Queues the effect for destruction at the end of the frame.
  void Retire(CEffect* effect);
  // The composed frame. When the scene cannot begin nothing is updated or
  // drawn and the clock stands still; retired effects are cleaned up anyway.
  void RunFrame();
  void RequestEnd();
  // Opens the soundtrack and plays it; the loading screen calls it when
  // every asset is in.
  void StartMusic();
  // The RGB-split request; the strength follows it smoothly.
  void SetRGBSplit(bool on);

  CEffect* loading = nullptr;
  std::list<CEffect*> active;
  std::list<CEffect*> retired;
  // The rows StepTimeline starts: the built-in timeline, or the one row of
  // an effect played alone.
  std::span<const TimelineEntry> rows{Timeline, static_cast<size_t>(TimelineRowCount)};
  int32_t timelineIndex = 0;
  float time = 0.0f;
  MusicStream* music = nullptr;  // null until StartMusic
  std::unique_ptr<CCamera> camera;
  // The picture every effect but the information panels draws on, and the
  // RGB split it goes through.
  std::unique_ptr<FrameComposer> composer;
  bool rgbSplitOn = false;
  float rgbSplitAmount = 0.0f;  // 0..1, eased toward rgbSplitOn

 private:
  void PlaceCamera();
  // Starts at most one due row, or ends the run.
  void StepTimeline();
  // Effects drawn after the split (the information panels) are updated
  // here but drawn by RenderAfterSplit,
  // unless they are another effect's children.
  void UpdateAndRender(float dt);
  // Half a second's time constant, reached at once by a frame of 0.5 s.
  void SmoothRGBSplit(float dt);
  // The split is off and its strength has died away.
  bool SplitIdle() const;
  void RenderAfterSplit();
  void CleanUpRetired();

  TimelineEntry aloneRow{EffectClassId::None, 0.0f, 0.0f};
  bool playingAlone = false;
  float endTime = std::numeric_limits<float>::infinity();  // the run ends once time reaches it
};

CDemo* GetDemo();

extern bool endRequested;
void RequestEnd();
