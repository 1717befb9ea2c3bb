/*
 * Checks how SDL events become the program's own input events. Key codes are compared directly;
 * for the rest, the fixture's tests push hand-made SDL events, drain them through PollEvent until
 * it returns false, and compare kinds, order and flags. SDL's event queue is shared by the whole
 * process, so the fixture empties it before each test.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "platform/input/events.h"

namespace {

TEST(VirtualKeys, MapsKeysToWindowsCodes) {
  struct Case {
    SDL_Keycode key;
    int virtualKey;
  };
  // Left and right modifiers share one code, as do Return and the keypad's Enter, but keypad
  // digits have codes of their own: keypad 0 is 0x60, the digit 0 is '0'. SDL's lower-case letters
  // map to upper-case codes, and a key without a counterpart gives 0.
  const Case cases[] = {
      {SDLK_ESCAPE, 27},    {SDLK_SPACE, 0x20},    {SDLK_RETURN, 0x0D},   {SDLK_KP_ENTER, 0x0D},
      {SDLK_a, 'A'},        {SDLK_m, 'M'},         {SDLK_z, 'Z'},         {SDLK_0, '0'},
      {SDLK_9, '9'},        {SDLK_LEFT, 0x25},     {SDLK_UP, 0x26},       {SDLK_RIGHT, 0x27},
      {SDLK_DOWN, 0x28},    {SDLK_F1, 0x70},       {SDLK_F10, 0x79},      {SDLK_F12, 0x7B},
      {SDLK_LSHIFT, 0x10},  {SDLK_RSHIFT, 0x10},   {SDLK_LCTRL, 0x11},    {SDLK_RCTRL, 0x11},
      {SDLK_LALT, 0x12},    {SDLK_RALT, 0x12},     {SDLK_TAB, 0x09},      {SDLK_BACKSPACE, 0x08},
      {SDLK_KP_0, 0x60},    {SDLK_KP_9, 0x69},     {SDLK_DELETE, 0x2E},   {SDLK_HOME, 0x24},
      {SDLK_AUDIOPLAY, 0},  {SDLK_UNKNOWN, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(input::VirtualKeyFromKeycode(c.key), c.virtualKey) << SDL_GetKeyName(c.key);
  }
}

class EventPump : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    // Anything already queued would shift the indices the tests compare.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }
  // SDL counts initialisations per subsystem, so this balances the one in SetUp.
  void TearDown() override { SDL_QuitSubSystem(SDL_INIT_EVENTS); }

  static void PushKey(Uint32 type, SDL_Keycode key, Uint8 repeat = 0, Uint16 mod = KMOD_NONE) {
    SDL_Event event{};
    event.type = type;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.repeat = repeat;
    // The scancode stays 0, so the translation has to work from the key symbol alone.
    event.key.keysym.sym = key;
    event.key.keysym.mod = mod;
    // SDL copies the event into its queue, so the local one may go out of scope.
    SDL_PushEvent(&event);
  }
  static void PushWindow(SDL_WindowEventID what) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = static_cast<Uint8>(what);
    SDL_PushEvent(&event);
  }
  // Stops at the first false, so PollEvent must pass over an event it does not translate and go on
  // to the next; returning false for it would leave the events behind it in the queue.
  static std::vector<input::Event> Drain() {
    std::vector<input::Event> events;
    input::Event event;
    while (input::PollEvent(event)) events.push_back(event);
    return events;
  }
};

TEST_F(EventPump, TranslatesEverythingPendingAndSkipsTheRest) {
  PushKey(SDL_KEYDOWN, SDLK_SPACE);
  PushKey(SDL_KEYDOWN, SDLK_SPACE, 1);
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  SDL_PushEvent(&motion);
  PushWindow(SDL_WINDOWEVENT_MOVED);
  PushKey(SDL_KEYUP, SDLK_SPACE);
  PushWindow(SDL_WINDOWEVENT_FOCUS_LOST);
  PushWindow(SDL_WINDOWEVENT_CLOSE);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);

  const std::vector<input::Event> events = Drain();
  // Eight events went in; the mouse motion and the window move have no counterpart, which leaves
  // six.
  ASSERT_EQ(events.size(), 6u);
  EXPECT_EQ(events[0].kind, input::EventKind::KeyDown);
  EXPECT_EQ(events[0].virtualKey, 0x20);
  EXPECT_FALSE(events[0].repeat);
  EXPECT_EQ(events[1].kind, input::EventKind::KeyDown);
  EXPECT_TRUE(events[1].repeat);
  EXPECT_EQ(events[2].kind, input::EventKind::KeyUp);
  EXPECT_EQ(events[2].virtualKey, 0x20);
  EXPECT_EQ(events[3].kind, input::EventKind::FocusLost);
  // Closing the window and SDL's own quit event both arrive as Quit.
  EXPECT_EQ(events[4].kind, input::EventKind::Quit);
  EXPECT_EQ(events[5].kind, input::EventKind::Quit);
  input::Event none;
  EXPECT_FALSE(input::PollEvent(none));
}

TEST_F(EventPump, MarksAltAndF10AsSystemKeys) {
  PushKey(SDL_KEYDOWN, SDLK_x);
  PushKey(SDL_KEYDOWN, SDLK_x, 0, KMOD_LALT);
  PushKey(SDL_KEYDOWN, SDLK_LALT, 0, KMOD_LALT);
  PushKey(SDL_KEYDOWN, SDLK_F10);
  PushKey(SDL_KEYDOWN, SDLK_SPACE, 0, KMOD_LCTRL | KMOD_LSHIFT);
  const std::vector<input::Event> events = Drain();
  ASSERT_EQ(events.size(), 5u);
  // Plain x is no system key; x with Alt, Alt itself and F10 alone are; Ctrl and Shift do not make
  // one.
  const bool expected[] = {false, true, true, true, false};
  for (size_t i = 0; i < events.size(); ++i) EXPECT_EQ(events[i].system, expected[i]) << "event " << i;
}

}  // namespace
