/*
 * Turns SDL's event queue into the program's few event kinds, with keys given as Windows
 * virtual-key codes. PollEvent draws SDL events until Translate accepts one, and for key events
 * Translate asks VirtualKeyFromKeycode for the code. Handing out a Quit also sets a flag that
 * QuitTaken reads and that stays set from then on.
 */
#include "platform/input/events.h"

#include <SDL.h>

namespace input {

namespace {

// The table is searched from the top, so several key codes may share one virtual key, but a second
// row for the same key code would never be reached.
struct KeyRow {
  SDL_Keycode keycode;
  int virtualKey;
};

// Letters and digits are handled by range; everything else is listed.
// Left and right modifiers share one code, as key messages report them.
constexpr KeyRow kKeyTable[] = {
    {SDLK_BACKSPACE, 0x08},   {SDLK_TAB, 0x09},          {SDLK_RETURN, 0x0D},
    {SDLK_KP_ENTER, 0x0D},    {SDLK_LSHIFT, 0x10},       {SDLK_RSHIFT, 0x10},
    {SDLK_LCTRL, 0x11},       {SDLK_RCTRL, 0x11},        {SDLK_LALT, 0x12},
    {SDLK_RALT, 0x12},        {SDLK_PAUSE, 0x13},        {SDLK_CAPSLOCK, 0x14},
    {SDLK_ESCAPE, 0x1B},      {SDLK_SPACE, 0x20},        {SDLK_PAGEUP, 0x21},
    {SDLK_PAGEDOWN, 0x22},    {SDLK_END, 0x23},          {SDLK_HOME, 0x24},
    {SDLK_LEFT, 0x25},        {SDLK_UP, 0x26},           {SDLK_RIGHT, 0x27},
    {SDLK_DOWN, 0x28},        {SDLK_PRINTSCREEN, 0x2C},  {SDLK_INSERT, 0x2D},
    {SDLK_DELETE, 0x2E},      {SDLK_LGUI, 0x5B},         {SDLK_RGUI, 0x5C},
    {SDLK_APPLICATION, 0x5D}, {SDLK_KP_0, 0x60},         {SDLK_KP_1, 0x61},
    {SDLK_KP_2, 0x62},        {SDLK_KP_3, 0x63},         {SDLK_KP_4, 0x64},
    {SDLK_KP_5, 0x65},        {SDLK_KP_6, 0x66},         {SDLK_KP_7, 0x67},
    {SDLK_KP_8, 0x68},        {SDLK_KP_9, 0x69},         {SDLK_KP_MULTIPLY, 0x6A},
    {SDLK_KP_PLUS, 0x6B},     {SDLK_KP_MINUS, 0x6D},     {SDLK_KP_PERIOD, 0x6E},
    {SDLK_KP_DIVIDE, 0x6F},   {SDLK_F1, 0x70},           {SDLK_F2, 0x71},
    {SDLK_F3, 0x72},          {SDLK_F4, 0x73},           {SDLK_F5, 0x74},
    {SDLK_F6, 0x75},          {SDLK_F7, 0x76},           {SDLK_F8, 0x77},
    {SDLK_F9, 0x78},          {SDLK_F10, 0x79},          {SDLK_F11, 0x7A},
    {SDLK_F12, 0x7B},         {SDLK_NUMLOCKCLEAR, 0x90}, {SDLK_SCROLLLOCK, 0x91},
    {SDLK_SEMICOLON, 0xBA},   {SDLK_EQUALS, 0xBB},       {SDLK_COMMA, 0xBC},
    {SDLK_MINUS, 0xBD},       {SDLK_PERIOD, 0xBE},       {SDLK_SLASH, 0xBF},
    {SDLK_BACKQUOTE, 0xC0},   {SDLK_LEFTBRACKET, 0xDB},  {SDLK_BACKSLASH, 0xDC},
    {SDLK_RIGHTBRACKET, 0xDD}, {SDLK_QUOTE, 0xDE},
};

constexpr int kVirtualKeyAlt = 0x12;
constexpr int kVirtualKeyF10 = 0x79;

// Windows reports these as system keys, which the key table never sees.
bool IsSystemKey(const SDL_KeyboardEvent& key, int virtualKey) {
  // Alt is tested by its own code as well as by the modifier, which may already be clear when
  // Alt's release is reported.
  return virtualKey == kVirtualKeyAlt || virtualKey == kVirtualKeyF10 || (key.keysym.mod & KMOD_ALT) != 0;
}

// Returns false for an event the program has no use for, and then leaves the caller's event
// untouched.
bool Translate(const SDL_Event& sdl, Event& event) {
  switch (sdl.type) {
    case SDL_QUIT:
      event = {};
      event.kind = EventKind::Quit;
      return true;
    case SDL_WINDOWEVENT:
      // SDL also sends SDL_QUIT once the last window is closed, so one close can give two Quit
      // events.
      if (sdl.window.event == SDL_WINDOWEVENT_CLOSE) {
        event = {};
        event.kind = EventKind::Quit;
        return true;
      }
      if (sdl.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        event = {};
        event.kind = EventKind::FocusLost;
        return true;
      }
      return false;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      // Cleared first, so a reused Event carries nothing over from the one before.
      event = {};
      event.kind = sdl.type == SDL_KEYDOWN ? EventKind::KeyDown : EventKind::KeyUp;
      // A key without a virtual-key code is still reported, with 0.
      event.virtualKey = VirtualKeyFromKeycode(sdl.key.keysym.sym);
      event.repeat = sdl.key.repeat != 0;
      event.system = IsSystemKey(sdl.key, event.virtualKey);
      return true;
    default:
      return false;
  }
}

}  // namespace

int VirtualKeyFromKeycode(int32_t keycode) {
  // SDL's letter codes are lower-case ASCII while Windows uses the capitals: SDLK_c gives 'A' + 2,
  // which is 'C' (0x43). Keypad digits lie outside both ranges and come from the table.
  if (keycode >= SDLK_a && keycode <= SDLK_z) return 'A' + (keycode - SDLK_a);
  if (keycode >= SDLK_0 && keycode <= SDLK_9) return '0' + (keycode - SDLK_0);
  for (const KeyRow& row : kKeyTable) {
    if (row.keycode == keycode) return row.virtualKey;
  }
  return 0;
}

namespace {
bool quitTaken = false;
}  // namespace

bool PollEvent(Event& event) {
  SDL_Event sdl;
  while (SDL_PollEvent(&sdl)) {
    // An unwanted event must not end the poll, or the caller would take the queue for empty while
    // others still wait.
    if (!Translate(sdl, event)) continue;
    quitTaken |= event.kind == EventKind::Quit;
    return true;
  }
  return false;
}

bool QuitTaken() { return quitTaken; }

}  // namespace input
