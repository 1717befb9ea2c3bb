// Without a display the interactive start-up fails and says why, in one
// line of its own.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/display.h"

namespace {

TEST(DisplayStartUp, FailsWithAReasonWhenThereIsNoDisplay) {
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  // Without it the Wayland client library would say why it cannot connect.
  unsetenv("XDG_RUNTIME_DIR");
  ::testing::internal::CaptureStderr();
  const StartUp started = DisplayStartUp();
  const std::string said = ::testing::internal::GetCapturedStderr();
  DisplayTeardown();
  EXPECT_EQ(started, StartUp::Failed);
  EXPECT_NE(said.find("display"), std::string::npos) << said;
  EXPECT_EQ(said.find("XDG_RUNTIME_DIR"), std::string::npos) << "only our own line: " << said;
  EXPECT_EQ(GetDevice(), nullptr);
}

}  // namespace
