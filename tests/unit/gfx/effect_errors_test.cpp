#include <gtest/gtest.h>

#include <string>

#include "platform/gfx/effect_errors.h"
#include "platform/gfx/recording_device.h"

namespace {

// Drivers word their logs differently; each message ends up pointing into
// the effect file, or says that it is about code the file did not hold.
TEST(EffectFileMessages, PointIntoTheFileWhateverTheDriversWording) {
  struct Case {
    const char* driver;
    const char* log;
    const char* expected;
  };
  const Case cases[] = {
      {"Mesa", "0:12(5): error: `x' undeclared\n",
       "a.fx:12: pixel stage P: error: `x' undeclared"},
      {"NVIDIA", "0(7) : error C1008: undefined variable \"x\"\n",
       "a.fx:7: pixel stage P: error C1008: undefined variable \"x\""},
      {"AMD", "ERROR: 0:3: 'x' : undeclared identifier\nERROR: 1 compilation errors.  No code generated.\n",
       "a.fx:3: pixel stage P: 'x' : undeclared identifier\n"
       "a.fx: pixel stage P: ERROR: 1 compilation errors.  No code generated."},
      {"added code", "1:40(2): error: too many uniforms\n",
       "a.fx: pixel stage P (in the code added around the file): error: too many uniforms"},
      {"silent", "", "a.fx: pixel stage P: failed without a message"},
  };
  for (const Case& c : cases) EXPECT_EQ(gfx::EffectFileMessages("a.fx", "pixel stage P", c.log), c.expected) << c.driver;
}

// The same in a build with or without assertions: the recording device
// parses as the real one does and says why it gives none.
TEST(EffectFileMessages, AFileThatDoesNotParseIsToldOnStderr) {
  gfx::RecordingDevice device;
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(device.CreateEffect("technique T {\n  pass p { pixel = Missing; }\n}\n", "Data\\told.fx"), nullptr);
  const std::string errors = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(errors.rfind("kelvane: Data\\told.fx:2: ", 0), 0u) << errors;
  EXPECT_EQ(errors.back(), '\n');
}

}  // namespace
