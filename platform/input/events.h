#pragma once
#include <cstdint>

namespace input {

enum class EventKind {
  Quit,       // the window was closed
  KeyDown,    // also sent again while a key auto-repeats
  KeyUp,
  FocusLost,  // key releases may never arrive after this
};

struct Event {
  EventKind kind = EventKind::Quit;
  int virtualKey = 0;   // Windows virtual-key code of a key event; 0 for keys without one
  bool repeat = false;  // a key-down sent by auto-repeat
  bool system = false;  // Alt, F10, or a key pressed while Alt is held
};

// Takes the next pending event the program cares about; false when none is
// waiting. Never blocks.
bool PollEvent(Event& event);

// Whether PollEvent has handed out a Quit: the viewer closed the window.
bool QuitTaken();

// The Windows virtual-key code of an SDL key code, 0 when it has none.
int VirtualKeyFromKeycode(int32_t keycode);

}  // namespace input
