// Runs the real program on a virtual X display and drives it with key
// presses, as a user would: the setup dialog, the presentation window and
// the ways out of both.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "support/app/xvfb.h"

namespace {

using namespace std::chrono_literals;
using xvfb::Clock;
using xvfb::Output;
using xvfb::RequestClose;

constexpr const char* kDialogCaption = "Kelvane 2008 - Qarn";

class DialogOnXvfb : public xvfb::XvfbTest {
 protected:
  static std::string DialogWindow() { return WaitForWindow("--name '" + std::string(kDialogCaption) + "'"); }
  // Any window of the program other than the dialog.
  static std::string OtherWindow(const std::string& dialog, Clock::duration limit) {
    return WaitForWindow("--class kelvane", dialog, limit);
  }
};

TEST_F(DialogOnXvfb, EscapeInTheDialogExitsWithoutAPresentationWindow) {
  xvfb::Child kelvane;
  ASSERT_TRUE(kelvane.Start({program.string()}, log));
  const std::string dialog = DialogWindow();
  ASSERT_FALSE(dialog.empty()) << "no dialog appeared\n" << Log();
  // 238 x 220 dialog units of an 8-point font.
  EXPECT_NE(Output("xdotool getwindowgeometry " + dialog).find("357x358"), std::string::npos);
  Press(dialog, "Escape");
  bool otherWindow = false;
  int code = -1;
  for (const auto deadline = Clock::now() + 10s; Clock::now() < deadline;) {
    if (!OtherWindow(dialog, 0s).empty()) otherWindow = true;
    code = kelvane.WaitForExit(20ms);
    if (code != -1 || !kelvane.Running()) break;
  }
  EXPECT_EQ(code, 0) << Log();
  EXPECT_FALSE(otherWindow);
}

TEST_F(DialogOnXvfb, EnterStartsThePresentationAndEscapeEndsIt) {
  xvfb::Child kelvane;
  ASSERT_TRUE(kelvane.Start({program.string()}, log));
  const std::string dialog = DialogWindow();
  ASSERT_FALSE(dialog.empty()) << "no dialog appeared\n" << Log();
  Press(dialog, "Return");
  const std::string window = OtherWindow(dialog, 15s);
  ASSERT_FALSE(window.empty()) << "no presentation window\n" << Log();
  // The desktop's mode is preselected, windowed.
  EXPECT_NE(Output("xdotool getwindowgeometry " + window).find("1024x768"), std::string::npos);
  EXPECT_EQ(Output("xdotool search --onlyvisible --class kelvane"), window) << "the dialog is gone";
  std::this_thread::sleep_for(500ms);
  ASSERT_TRUE(kelvane.Running()) << Log();
  Press(window, "Escape");
  EXPECT_EQ(kelvane.WaitForExit(15s), 0) << Log();
}

TEST_F(DialogOnXvfb, ClosingTheDialogIsExit) {
  xvfb::Child kelvane;
  ASSERT_TRUE(kelvane.Start({program.string()}, log));
  const std::string dialog = DialogWindow();
  ASSERT_FALSE(dialog.empty()) << "no dialog appeared\n" << Log();
  ASSERT_TRUE(RequestClose(dialog));
  EXPECT_EQ(kelvane.WaitForExit(10s), 0) << Log();
}

TEST_F(DialogOnXvfb, ClosingThePresentationWindowEndsTheRun) {
  xvfb::Child kelvane;
  ASSERT_TRUE(kelvane.Start({program.string()}, log));
  const std::string dialog = DialogWindow();
  ASSERT_FALSE(dialog.empty()) << "no dialog appeared\n" << Log();
  Press(dialog, "KP_Enter");
  const std::string window = OtherWindow(dialog, 15s);
  ASSERT_FALSE(window.empty()) << "no presentation window\n" << Log();
  std::this_thread::sleep_for(500ms);
  ASSERT_TRUE(RequestClose(window));
  EXPECT_EQ(kelvane.WaitForExit(15s), 0) << Log();
}

// Started a second before the timeline's end: the window steps up to the
// start at a fixed step, plays the last second in real time and closes by
// itself.
TEST_F(DialogOnXvfb, AStartPartWayPlaysOnToTheEndOfTheTimeline) {
  xvfb::Child kelvane;
  ASSERT_TRUE(kelvane.Start({program.string(), "--start", "150"}, log));
  const std::string dialog = DialogWindow();
  ASSERT_FALSE(dialog.empty()) << "no dialog appeared\n" << Log();
  Press(dialog, "Return");
  ASSERT_FALSE(OtherWindow(dialog, 15s).empty()) << "no presentation window\n" << Log();
  EXPECT_EQ(kelvane.WaitForExit(300s), 0) << Log();
}

}  // namespace
