// Without a display the interactive start-up fails and says why.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/display.h"

namespace {

TEST(DisplayStartUp, FailsWithAReasonWhenThereIsNoDisplay) {
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  ::testing::internal::CaptureStderr();
  const StartUp started = DisplayStartUp();
  const std::string said = ::testing::internal::GetCapturedStderr();
  DisplayTeardown();
  EXPECT_EQ(started, StartUp::Failed);
  EXPECT_NE(said.find("display"), std::string::npos) << said;
  EXPECT_EQ(GetDevice(), nullptr);
}

}  // namespace
