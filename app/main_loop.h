#pragma once
#include <optional>

#include "app/live_options.h"
#include "app/play_options.h"
#include "platform/input/events.h"

// What the frame loop needs from outside: the real one reads the window's
// events and draws through the sequencer; tests hand in their own.
class FrameLoopDriver {
 public:
  virtual ~FrameLoopDriver() = default;
  // The next pending event; false when none is waiting.
  virtual bool NextEvent(input::Event& event) = 0;
  // A key pressed (or auto-repeated), after the key table has it.
  virtual void KeyPressed(const input::Event& /*event*/) {}
  // One frame, presented.
  virtual void RenderFrame() = 0;
};

// Runs while endRequested is clear. Each turn hands every pending event to
// the key table, then draws one frame. Escape and closing the window end the
// loop at once, before another frame, and so does an end requested by a
// key; the sequencer's end request ends it after the frame in which it was
// made.
void RunFrameLoop(FrameLoopDriver& driver);
// The presentation's loop: window events, then the frame clock's tick, the
// sequencer's frame, the present and a millisecond's rest. Given a start,
// the frames up to it are first stepped as a run from the beginning at a
// fixed step has them, drawing only the loading screen. The keys of live
// work (pause, step, overlay, screenshot, restart) act as the help says.
// A restart asked for ends the loop and gives the second to start at.
std::optional<double> RunFrameLoop(const PlayOptions& play, const LiveOptions& live = {});
