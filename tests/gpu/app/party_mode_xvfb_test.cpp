// Runs the real program on a virtual X display as a party machine starts
// it: without the dialog, on the window a window manager and task bar show,
// and played again and again until Escape.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "support/app/xvfb.h"

namespace {

using namespace std::chrono_literals;
using xvfb::Clock;
using xvfb::Output;

class PartyModeOnXvfb : public xvfb::XvfbTest {
 protected:
  // The program's only visible window: the dialog never opens.
  static std::string TheWindow() { return WaitForWindow("--class kelvane"); }
};

TEST_F(PartyModeOnXvfb, TheWindowHasItsTitleIconAndClass) {
  xvfb::Child kelvane;
  ASSERT_TRUE(kelvane.Start({program.string(), "--windowed", "--mode=800x600"}, log));
  const std::string window = TheWindow();
  ASSERT_FALSE(window.empty()) << "no window\n" << Log();
  EXPECT_EQ(Output("xprop -id " + window + " WM_NAME"), "WM_NAME(STRING) = \"Kelvane 2008 - Qarn\"");
  EXPECT_EQ(Output("xprop -id " + window + " WM_CLASS"), "WM_CLASS(STRING) = \"kelvane\", \"kelvane\"");
  EXPECT_NE(Output("xprop -id " + window + " _NET_WM_ICON").find("Icon (16 x 16)"), std::string::npos);
  EXPECT_NE(Output("xdotool getwindowgeometry " + window).find("800x600"), std::string::npos);
  Press(window, "Escape");
  EXPECT_EQ(kelvane.WaitForExit(15s), 0) << Log();
  // Without a sound device (as in CI) one line of ours says so, and the
  // drivers SDL tried say nothing.
  EXPECT_EQ(Log().find("ALSA lib"), std::string::npos) << Log();
  const std::string said = Log();
  const size_t silent = said.find("plays silently");
  if (silent != std::string::npos) {
    EXPECT_EQ(said.find("plays silently", silent + 1), std::string::npos) << said;
  }
}

TEST_F(PartyModeOnXvfb, FullScreenAtAModeOpensWithoutTheDialog) {
  xvfb::Child kelvane;
  ASSERT_TRUE(kelvane.Start({program.string(), "--fullscreen", "--mode", "1280x720"}, log));
  const std::string window = TheWindow();
  ASSERT_FALSE(window.empty()) << "no window\n" << Log();
  // The dialog would be 357 x 328.
  EXPECT_NE(Output("xdotool getwindowgeometry " + window).find("1280x720"), std::string::npos) << Log();
  std::this_thread::sleep_for(500ms);
  EXPECT_EQ(Output("xdotool search --onlyvisible --class kelvane"), window) << "one window only";
  Press(window, "Escape");
  EXPECT_EQ(kelvane.WaitForExit(15s), 0) << Log();
}

TEST_F(PartyModeOnXvfb, ABadDisplayNumberFailsWithAReason) {
  xvfb::Child kelvane;
  ASSERT_TRUE(kelvane.Start({program.string(), "--display", "5"}, log));
  EXPECT_EQ(kelvane.WaitForExit(15s), 1) << Log();
  EXPECT_NE(Log().find("no display 5"), std::string::npos) << Log();
}

// Each run ends with its window and the next process image opens its own:
// a window seen after the first one went (its id may come back) is the
// second run's.
TEST_F(PartyModeOnXvfb, LoopPlaysAgainUntilEscape) {
  xvfb::Child kelvane;
  ASSERT_TRUE(kelvane.Start({program.string(), "--windowed", "--mode=800x600", "--start=150", "--loop"}, log));
  const std::string first = TheWindow();
  ASSERT_FALSE(first.empty()) << "no window\n" << Log();
  std::string second;
  bool firstGone = false;
  for (const auto deadline = Clock::now() + 90s; second.empty() && Clock::now() < deadline;) {
    const std::string now = Output("xdotool search --onlyvisible --class kelvane");
    if (now.empty()) firstGone = true;
    if (!now.empty() && (now != first || firstGone)) second = now;
    ASSERT_TRUE(kelvane.Running()) << "the loop ended by itself\n" << Log();
    std::this_thread::sleep_for(10ms);
  }
  ASSERT_FALSE(second.empty()) << "no second run\n" << Log();
  Press(second, "Escape");
  EXPECT_EQ(kelvane.WaitForExit(15s), 0) << Log();
}

}  // namespace
