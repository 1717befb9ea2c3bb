/*
 * Checks what key presses ask for while the program runs. PressAll feeds a sequence to one
 * LiveKeys object, which keeps the typed entry from press to press, and sums the requests into an
 * Outcome to compare. With the overlay shown, digits build up a time in seconds and Enter restarts
 * there; without it, digits do nothing.
 */
#include "app/overlay_controls.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/keyboard.h"

namespace {

struct Press {
  int key;
  bool repeat = false;
};

// What the keys asked for, summed over a sequence of presses.
struct Outcome {
  int pauses = 0;
  int steps = 0;
  int overlays = 0;
  int shots = 0;
  // Empty means no restart was asked for, which differs from a restart at 0; of several restarts
  // the last one counts.
  std::optional<double> restartAt;
  std::string typed;
};

Outcome PressAll(const std::vector<Press>& presses, bool overlayShown) {
  LiveKeys keys;
  Outcome outcome;
  for (const Press& press : presses) {
    const LiveRequest request = keys.Press(press.key, press.repeat, overlayShown);
    outcome.pauses += request.togglePause;
    outcome.steps += request.step;
    outcome.overlays += request.toggleOverlay;
    outcome.shots += request.screenshot;
    if (request.restartAt) outcome.restartAt = request.restartAt;
  }
  // Read after the last press, so this is what is still waiting for Enter.
  outcome.typed = keys.Typed();
  return outcome;
}

// Number pad codes run upwards from 0x60 for 0.
constexpr int kNumpad5 = 0x65;

TEST(LiveKeys, EachKeyAsksForItsOwnThing) {
  struct Case {
    const char* what;
    std::vector<Press> presses;
    bool overlayShown;
    Outcome expected;
  };
  // Fields an expected outcome leaves out stay at zero or empty, so each case also demands that
  // nothing else was asked for. In "1.23" the second point is dropped and does not count as a step
  // either. After '4' and Backspace the entry is empty, so the point steps again.
  const Case cases[] = {
      {"P pauses, auto-repeat does not toggle again", {{'P'}, {'P', true}}, false, {.pauses = 1}},
      {"the full stop steps, held down it steps on", {{vk::OemPeriod}, {vk::OemPeriod, true}}, false, {.steps = 2}},
      {"the number pad's point steps too", {{vk::Decimal}}, false, {.steps = 1}},
      {"F1 and F12", {{vk::F1}, {vk::F12}}, false, {.overlays = 1, .shots = 1}},
      {"Home restarts at 0", {{vk::Home}}, false, {.restartAt = 0.0}},
      {"digits without the overlay are nothing", {{'5'}, {vk::Return}}, false, {}},
      {"a second typed on the overlay", {{'5'}, {'7'}, {vk::OemPeriod}, {kNumpad5}, {vk::Return}}, true,
       {.restartAt = 57.5}},
      {"one decimal point only", {{'1'}, {vk::OemPeriod}, {'2'}, {vk::Decimal}, {'3'}}, true, {.typed = "1.23"}},
      {"Backspace takes back, then the point steps again",
       {{'4'}, {vk::Back}, {vk::OemPeriod}}, true, {.steps = 1}},
      {"a point before any digit is the step", {{vk::OemPeriod}, {'2'}}, true, {.steps = 1, .typed = "2"}},
      {"Enter with nothing typed restarts nothing", {{vk::Return}}, true, {}},
      {"typing leaves the other keys working", {{'3'}, {'P'}, {vk::F12}}, true, {.pauses = 1, .shots = 1, .typed = "3"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Outcome got = PressAll(c.presses, c.overlayShown);
    EXPECT_EQ(got.pauses, c.expected.pauses);
    EXPECT_EQ(got.steps, c.expected.steps);
    EXPECT_EQ(got.overlays, c.expected.overlays);
    EXPECT_EQ(got.shots, c.expected.shots);
    EXPECT_EQ(got.restartAt, c.expected.restartAt);
    EXPECT_EQ(got.typed, c.expected.typed);
  }
}

TEST(LiveKeys, EnterEmptiesTheEntry) {
  LiveKeys keys;
  keys.Press('9', false, true);
  EXPECT_EQ(keys.Press(vk::Return, false, true).restartAt, 9.0);
  EXPECT_EQ(keys.Typed(), "");
  // If the entry survived the first Enter, this one would restart at 9 again.
  EXPECT_FALSE(keys.Press(vk::Return, false, true).restartAt);
}

}  // namespace
