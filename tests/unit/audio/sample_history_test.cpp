#include "platform/audio/sample_history.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace {

using audio::SampleHistory;

// Stereo frames whose mono mix is exactly value / 32768.
std::vector<int16_t> Frames(int count, int16_t value) { return std::vector<int16_t>(count * 2, value); }

struct HeardCase {
  int64_t nowNs;
  int64_t expected;
};

class HeardPositionTest : public ::testing::TestWithParam<HeardCase> {};

TEST_P(HeardPositionTest, MovesOnAtTheSampleRateUpToItsLimit) {
  auto history = std::make_unique<SampleHistory>();
  history->SetHeard(1000, 5'000'000'000, 2048);
  EXPECT_EQ(history->HeardPosition(GetParam().nowNs), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Times, HeardPositionTest,
                         ::testing::Values(HeardCase{5'000'000'000, 1000},   // at the anchor
                                           HeardCase{4'000'000'000, 1000},   // before it
                                           HeardCase{5'010'000'000, 1441},   // 10 ms later
                                           HeardCase{5'046'000'000, 3028},
                                           HeardCase{6'000'000'000, 3048},   // held at the limit
                                           HeardCase{INT64_MAX, 3048}));

TEST(SampleHistory, CopiesMonoMixesWithSilenceBeforeTheStart) {
  auto history = std::make_unique<SampleHistory>();
  std::vector<int16_t> stereo = {1000, 3000, -2000, -2000, 0, 16384};
  history->Append(stereo.data(), 3);
  std::array<float, 5> out;
  ASSERT_TRUE(history->Copy(-2, 5, out.data()));
  EXPECT_EQ(out[0], 0.0f);
  EXPECT_EQ(out[1], 0.0f);
  EXPECT_EQ(out[2], 2000.0f / 32768);
  EXPECT_EQ(out[3], -2000.0f / 32768);
  EXPECT_EQ(out[4], 8192.0f / 32768);
}

TEST(SampleHistory, RefusesWhatIsNotPlayedYetOrAlreadyOverwritten) {
  auto history = std::make_unique<SampleHistory>();
  std::vector<int16_t> block = Frames(SampleHistory::kCapacity / 2, 100);
  for (int i = 0; i < 3; ++i) history->Append(block.data(), SampleHistory::kCapacity / 2);
  const int64_t written = SampleHistory::kCapacity / 2 * 3;
  std::array<float, 1024> out;
  EXPECT_TRUE(history->Copy(written - 1024, 1024, out.data()));
  EXPECT_FALSE(history->Copy(written - 1000, 1024, out.data())) << "not played yet";
  EXPECT_TRUE(history->Copy(written - SampleHistory::kCapacity, 1024, out.data()));
  EXPECT_FALSE(history->Copy(written - SampleHistory::kCapacity - 1, 1024, out.data())) << "overwritten";
}

// A writer on its own thread fills the ring with samples that name their
// position and moves the heard anchor with fields that name each other;
// whatever the reader accepts must be whole.
TEST(SampleHistory, ReadersNeverSeeTornCopiesOrAnchors) {
  auto history = std::make_unique<SampleHistory>();
  constexpr int kBlock = 512;
  constexpr int kBlocks = 20000;
  auto valueAt = [](int64_t position) { return static_cast<int16_t>(position % 65536 - 32768); };
  std::atomic<bool> done{false};
  std::atomic<int64_t> accepted{0};
  std::thread writer([&] {
    std::vector<int16_t> block(kBlock * 2);
    // On a loaded machine the reader may not run at all during the first
    // blocks: write on until it has checked a few copies (within a bound).
    for (int64_t b = 0; b < kBlocks || (accepted < 100 && b < 100 * kBlocks); ++b) {
      for (int i = 0; i < kBlock; ++i) block[2 * i] = block[2 * i + 1] = valueAt(b * kBlock + i);
      history->Append(block.data(), kBlock);
      history->SetHeard((b + 1) * 1'000'000, 0, b + 1);
    }
    done = true;
  });
  std::array<float, 1024> out;
  for (int64_t round = 0; !done; ++round) {
    int64_t heard = history->HeardPosition(60'000'000'000);
    ASSERT_EQ(heard % 1'000'001, 0) << "anchor fields from different updates";
    int64_t end = heard / 1'000'001 * kBlock;
    // Every other copy reaches back to the oldest samples, the ones the
    // writer is overwriting right now.
    int64_t first = round % 2 ? end - 1024 : end - SampleHistory::kCapacity + round % (2 * kBlock);
    if (first < 0 || !history->Copy(first, 1024, out.data())) continue;
    ++accepted;
    for (int i = 0; i < 1024; ++i) {
      ASSERT_EQ(out[i], valueAt(first + i) / 32768.0f) << "sample " << first + i;
    }
  }
  writer.join();
  EXPECT_GT(accepted, 0);
}

}  // namespace
