#include "app/start_skip.h"

#include "app/run_frames.h"
#include "assets/music.h"
#include "render/device_context.h"

namespace {

void SetDiscard(bool discard) {
  if (gfx::Device* device = GetDevice()) device->SetDiscard(discard);
}

}  // namespace

bool ReachedTime(const CDemo& demo, double time) { return !demo.loading && ClockReached(demo.time, time); }

StartSkip::StartSkip(double startTime) : start(startTime) { BeginMusicSkip(); }

StartSkip::~StartSkip() {
  if (done) return;
  StopDiscarding();
  CancelMusicSkip();
}

bool StartSkip::BeforeFrame(const CDemo& demo) {
  if (done) return false;
  if (ReachedTime(demo, start)) {
    done = true;
    StopDiscarding();
    EndMusicSkip();
    return false;
  }
  // The loading bar is drawn as ever; from the frame after the music
  // started, nothing is drawn until the start.
  if (!discarding && !(demo.loading && !demo.music)) {
    SetDiscard(true);
    discarding = true;
  }
  return true;
}

void StartSkip::StopDiscarding() {
  if (discarding) SetDiscard(false);
  discarding = false;
}
