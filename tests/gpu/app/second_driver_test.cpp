// Mesa's second rasteriser as a check on portability: softpipe shares no
// shader code with llvmpipe, so a picture that depends on one driver's
// undefined behaviour (an output never written, a value never set) differs
// between them, and would break on a real graphics card first.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/formats/png_decoder.h"
#include "support/app/program_run.h"

using program_run::Outcome;
using program_run::RunKelvane;
using program_run::TempFolder;

namespace {

// Rounding and edges differ between the two (0.05 to 0.3 levels on
// average today, at most 1 % of pixels more than 8 levels apart, mostly
// along edges); a shader reading garbage differs by far more.
constexpr double kMostMeanLevels = 1.5;
constexpr double kMostFarShare = 0.03;
constexpr int kFarLevels = 8;

struct Difference {
  double meanLevels = 0;  // over every colour channel of every pixel
  double farShare = 0;    // of pixels with a channel more than kFarLevels apart
};

Difference Compare(const gfx::ImageData& a, const gfx::ImageData& b) {
  Difference d;
  const size_t pixels = size_t{a.width} * a.height;
  size_t far = 0;
  for (size_t p = 0; p < pixels; ++p) {
    int largest = 0;
    for (size_t c = 0; c < 3; ++c) {
      const int apart = std::abs(int{a.rgba[p * 4 + c]} - int{b.rgba[p * 4 + c]});
      d.meanLevels += apart;
      largest = std::max(largest, apart);
    }
    far += largest > kFarLevels;
  }
  d.meanLevels /= static_cast<double>(pixels * 3);
  d.farShare = static_cast<double>(far) / static_cast<double>(pixels);
  return d;
}

std::optional<gfx::ImageData> OnlyFrameIn(const TempFolder& folder) {
  const std::vector<std::string> files = folder.Files();
  if (files.size() != 1) return std::nullopt;
  std::ifstream in(folder.Path() + "/" + files[0], std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return formats::DecodePng(bytes.data(), bytes.size());
}

// One frame of each kind of picture, each run started at its second so the
// slower driver draws only that frame after loading.
TEST(SecondDriver, ReferenceFramesAgreeWithLlvmpipe) {
  struct Case {
    const char* what;
    const char* second;
  };
  const Case cases[] = {
      {"a 2D scene", "22"},
      {"the showcase with bloom", "45"},
      {"a split frame", "58"},
      {"the zoom", "125"},
  };
  double largestMean = 0;
  for (const Case& c : cases) {
    std::optional<gfx::ImageData> frames[2];
    const char* drivers[2] = {"llvmpipe", "softpipe"};
    for (int i = 0; i < 2; ++i) {
      TempFolder folder(drivers[i]);
      const Outcome outcome = RunKelvane(std::string("GALLIUM_DRIVER=") + drivers[i],
                                         "--frames '" + folder.Path() + "' --size 640x360 --start " + c.second +
                                             " --at " + c.second);
      ASSERT_EQ(outcome.exitCode, 0) << c.what << " on " << drivers[i] << "\n" << outcome.errors;
      frames[i] = OnlyFrameIn(folder);
      ASSERT_TRUE(frames[i]) << c.what << " on " << drivers[i];
    }
    ASSERT_EQ(frames[0]->width, frames[1]->width);
    ASSERT_EQ(frames[0]->height, frames[1]->height);
    const Difference d = Compare(*frames[0], *frames[1]);
    largestMean = std::max(largestMean, d.meanLevels);
    EXPECT_LE(d.meanLevels, kMostMeanLevels) << c.what;
    EXPECT_LE(d.farShare, kMostFarShare) << c.what;
    std::printf("%s: %.3f levels apart on average, %.3f %% of pixels more than %d apart\n", c.what, d.meanLevels,
                100 * d.farShare, kFarLevels);
  }
  // Mesa falls back on llvmpipe where softpipe is not built in.
  EXPECT_GT(largestMean, 0.0) << "every frame is identical: softpipe drew none of them";
}

}  // namespace
