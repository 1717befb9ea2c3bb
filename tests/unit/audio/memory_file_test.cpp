/*
 * Tests the file-like callbacks that read music from memory. Opening takes the bytes and size from
 * the global currentMusicData, not from the name passed, so that global has to be set before the
 * open, and the fixture clears it after the close. Reads and seeks share one position, which must
 * stay between 0 and the size whatever count, offset or mode is given.
 */
#include "assets/memory_file.h"

#include <gtest/gtest.h>

#include <array>
#include <numeric>
#include <vector>

namespace {

class MemoryFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The values wrap, so byte i holds i mod 256 and a read from a slightly wrong place shows.
    std::iota(bytes.begin(), bytes.end(), 0);
    currentMusicData = {bytes.data(), static_cast<int32_t>(bytes.size())};
    file = MemoryFileOpen("ignored");
  }
  void TearDown() override {
    MemoryFileClose(file);
    // The bytes belong to the fixture and die with it, so the global must not go on pointing at
    // them.
    currentMusicData = {};
  }

  std::array<unsigned char, 1000> bytes{};
  void* file = nullptr;
};

TEST_F(MemoryFileTest, OpensOverTheCurrentMusicDataAtTheStart) {
  auto* memory = static_cast<MemoryFile*>(file);
  EXPECT_EQ(memory->size, 1000);
  EXPECT_EQ(memory->position, 0);
  EXPECT_EQ(memory->data, bytes.data());
  EXPECT_EQ(MemoryFileTell(file), 0);
}

TEST_F(MemoryFileTest, ReadCopiesFromThePositionAndMovesOn) {
  unsigned char out[10] = {};
  MemoryFileSeek(file, 250, 0);
  EXPECT_EQ(MemoryFileRead(out, 10, file), 10);
  // These ten bytes cross the wrap of the pattern: 250 to 255, then 0 to 3, hence the cast.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(out[i], static_cast<unsigned char>(250 + i));
  EXPECT_EQ(MemoryFileTell(file), 260);
}

TEST_F(MemoryFileTest, ReadsAtTheEndReturnWhatIsLeftThenNothing) {
  std::vector<unsigned char> out(4096, 0xEE);
  MemoryFileSeek(file, 1000 - 100, 0);
  EXPECT_EQ(MemoryFileRead(out.data(), 4096, file), 100);
  EXPECT_EQ(MemoryFileTell(file), 1000);
  // The last byte is 999 mod 256 = 231, unlike the 0xEE fill, so a match means it was really
  // copied.
  EXPECT_EQ(out[99], bytes[999]);
  EXPECT_EQ(out[100], 0xEE) << "nothing is written past what was read";
  EXPECT_EQ(MemoryFileRead(out.data(), 4096, file), 0);
  EXPECT_EQ(MemoryFileTell(file), 1000);
}

TEST_F(MemoryFileTest, CountsThatCannotBeReadReadNothing) {
  unsigned char out[4] = {};
  MemoryFileSeek(file, 10, 0);
  EXPECT_EQ(MemoryFileRead(out, -5, file), 0);
  EXPECT_EQ(MemoryFileRead(out, 0, file), 0);
  EXPECT_EQ(MemoryFileTell(file), 10);
  // A count near the limit of the type must not wrap around into a copy.
  std::vector<unsigned char> rest(1000);
  // From position 10 there are 1000 - 10 = 990 bytes left, so the 1000-byte buffer is enough
  // despite the huge count.
  EXPECT_EQ(MemoryFileRead(rest.data(), INT32_MAX, file), 990);
}

// The landing place is clamped to 0..1000: from 300, an offset of 800 in mode 1 would be 1100 and
// gives 1000.
struct SeekCase {
  int32_t start;
  int32_t offset;
  int32_t mode;
  int32_t expected;
};

class MemoryFileSeekTest : public MemoryFileTest, public ::testing::WithParamInterface<SeekCase> {};

TEST_P(MemoryFileSeekTest, LandsWithinTheFile) {
  const SeekCase& c = GetParam();
  MemoryFileSeek(file, c.start, 0);
  // The seek returns the new position, unlike fseek, which returns 0 on success.
  EXPECT_EQ(MemoryFileSeek(file, c.offset, c.mode), c.expected);
  EXPECT_EQ(MemoryFileTell(file), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Modes, MemoryFileSeekTest,
                         ::testing::Values(SeekCase{300, 123, 0, 123},      // from the start
                                           SeekCase{300, -5, 0, 0},         // before the start
                                           SeekCase{300, 5000, 0, 1000},    // past the end
                                           SeekCase{300, 50, 1, 350},       // from the position
                                           SeekCase{300, -400, 1, 0},
                                           SeekCase{300, 800, 1, 1000},
                                           SeekCase{300, INT32_MAX, 1, 1000},  // no wrap-around
                                           SeekCase{300, 0, 2, 1000},       // from the end
                                           SeekCase{300, -10, 2, 990},
                                           SeekCase{300, 10, 2, 1000},
                                           SeekCase{300, INT32_MIN, 2, 0},
                                           SeekCase{300, 10, 3, 300},       // unknown modes stay
                                           SeekCase{300, 10, -1, 300}));

// With the global cleared, start and end coincide at 0, so 5 from the start and 0 from the end
// both land there. The null name shows that opening does not need one.
TEST(MemoryFileWithoutData, ReadsNothingAndSeeksNowhere) {
  currentMusicData = {};
  void* file = MemoryFileOpen(nullptr);
  unsigned char out[16] = {};
  EXPECT_EQ(MemoryFileRead(out, 16, file), 0);
  EXPECT_EQ(MemoryFileSeek(file, 5, 0), 0);
  EXPECT_EQ(MemoryFileSeek(file, 0, 2), 0);
  MemoryFileClose(file);
}

}  // namespace
