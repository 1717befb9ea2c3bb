#include "assets/sync_table.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

namespace {

TEST(SyncTable, RowsNameTheirBandAndScale) {
  EXPECT_STREQ(SyncTable[0].name, "SYNC_STRIP_CAMERA");
  EXPECT_STREQ(SyncTable[1].name, "SYNC_RGB_PHASE");
  EXPECT_STREQ(SyncTable[2].name, "SYNC_OBJECT_WIREFRAME");
}

struct SyncCase {
  SyncRow row;
  float expected;
};

class SyncValueTest : public ::testing::TestWithParam<SyncCase> {};

TEST_P(SyncValueTest, IsTheBandTimesTheScale) {
  std::array<float, 512> spectrum{};
  spectrum[100] = 0.01f;
  spectrum[0] = 0.75f;  // the camera row reads band 0 but scales it to nothing
  spectrum[99] = spectrum[101] = 9.0f;
  EXPECT_FLOAT_EQ(SyncValue(spectrum.data(), GetParam().row), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Rows, SyncValueTest,
                         ::testing::Values(SyncCase{SyncRow::StripCamera, 0.0f}, SyncCase{SyncRow::RGBPhase, 2.56f},
                                           SyncCase{SyncRow::ObjectWireframe, 0.32f}));

TEST(SyncValue, IsExactlyZeroWhileNothingIsHeard) {
  // No sound is playing in this program: the showcase skips its wireframe
  // sweep only on an exact zero.
  for (int32_t index = 0; index < SyncTableSize; ++index) EXPECT_EQ(GetSyncValue(SyncRow{index}), 0.0f);
}

}  // namespace
