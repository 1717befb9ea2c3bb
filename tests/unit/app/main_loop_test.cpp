#include "app/main_loop.h"

#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "app/keyboard.h"
#include "core/demo.h"

namespace {

input::Event Key(input::EventKind kind, int virtualKey, bool system = false) {
  input::Event event;
  event.kind = kind;
  event.virtualKey = virtualKey;
  event.system = system;
  return event;
}
input::Event Down(int vk, bool system = false) { return Key(input::EventKind::KeyDown, vk, system); }
input::Event Up(int vk, bool system = false) { return Key(input::EventKind::KeyUp, vk, system); }
input::Event Of(input::EventKind kind) { return Key(kind, 0); }

// Hands out one batch of events before each frame and notes what each
// frame saw of the space bar. Ends the run itself after `endAfter` frames.
class ScriptedDriver : public FrameLoopDriver {
 public:
  explicit ScriptedDriver(std::vector<std::vector<input::Event>> batches) {
    for (auto& batch : batches) pending.emplace_back(batch.begin(), batch.end());
  }
  bool NextEvent(input::Event& event) override {
    if (pending.empty() || pending.front().empty()) return false;
    event = pending.front().front();
    pending.front().pop_front();
    ++eventsTaken;
    return true;
  }
  void RenderFrame() override {
    if (!pending.empty()) pending.pop_front();
    spaceSeen.push_back(IsKeyDown(vk::Space));
    if (static_cast<int>(spaceSeen.size()) == endAfter) RequestEnd();
  }

  std::deque<std::deque<input::Event>> pending;
  std::vector<uint8_t> spaceSeen;
  int eventsTaken = 0;
  int endAfter = 10;
};

class MainLoop : public ::testing::Test {
 protected:
  void SetUp() override {
    endRequested = false;
    ReleaseAllKeys();
  }
  void TearDown() override {
    endRequested = false;
    ReleaseAllKeys();
  }
};

TEST_F(MainLoop, EscapeEndsTheRunBeforeAnotherFrame) {
  // A quick tap: the release is already waiting behind the press.
  ScriptedDriver driver({{}, {Down('A'), Down(vk::Escape), Up(vk::Escape), Down(vk::Space)}});
  RunFrameLoop(driver);
  EXPECT_TRUE(endRequested);
  EXPECT_EQ(driver.spaceSeen.size(), 1u);
  EXPECT_EQ(driver.eventsTaken, 2) << "the loop leaves right after the press";
}

TEST_F(MainLoop, ClosingTheWindowEndsTheRunBeforeAnotherFrame) {
  ScriptedDriver driver({{}, {}, {Of(input::EventKind::Quit), Down(vk::Space)}});
  RunFrameLoop(driver);
  EXPECT_TRUE(endRequested);
  EXPECT_EQ(driver.spaceSeen.size(), 2u);
}

TEST_F(MainLoop, TheFrameThatEndsTheTimelineIsTheLast) {
  ScriptedDriver driver({});
  driver.endAfter = 3;
  RunFrameLoop(driver);
  EXPECT_EQ(driver.spaceSeen.size(), 3u);
}

TEST_F(MainLoop, FramesSeeTheKeysOfEveryEventBeforeThem) {
  ScriptedDriver driver({
      {Down(vk::Space)},                                  // held
      {Down(vk::Space), Down(vk::Space)},                 // auto-repeat
      {Up(vk::Space), Down(vk::Space)},                   // released and pressed in one batch
      {Of(input::EventKind::FocusLost)},                  // the release happens elsewhere
      {Down(vk::Space, true)},                            // with Alt held: not recorded
      {Down(vk::Space), Up(vk::Space, true)},             // a release counts even with Alt
      {Down(0)},                                          // a key without a code
  });
  driver.endAfter = 7;
  RunFrameLoop(driver);
  EXPECT_EQ(driver.spaceSeen, (std::vector<uint8_t>{1, 1, 1, 0, 0, 0, 0}));
  EXPECT_EQ(IsKeyDown(0), 0);
}

TEST_F(MainLoop, DoesNotStartWhenTheEndIsAlreadyRequested) {
  ScriptedDriver driver({{Down(vk::Space)}});
  endRequested = true;
  RunFrameLoop(driver);
  EXPECT_TRUE(driver.spaceSeen.empty());
  EXPECT_EQ(driver.eventsTaken, 0);
}

}  // namespace
