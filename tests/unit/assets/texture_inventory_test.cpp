// The generated pictures in data/: every one is there under its exact asset
// name, decodes, and has the size the scenes scale and place it by.
#include <gtest/gtest.h>
#include <spng.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Picture {
  const char* file;
  uint32_t width;
  uint32_t height;
};

// Every texture of the asset table except the baked occlusion maps, plus the icon.
constexpr Picture kPictures[] = {
    {"loaderbar.png", 512, 128},
    {"last_screen_01.png", 2048, 2048}, {"last_screen_02.png", 2048, 2048},
    {"last_screen_03.png", 2048, 2048},
    {"intro_screen1.png", 1280, 720}, {"intro_screen2.png", 1280, 720},
    {"intro_screen3.png", 1280, 720},
    {"08.png", 512, 512},
    {"BackCurve.png", 1024, 256}, {"BackStripes.png", 256, 256}, {"BackTop.png", 512, 256},
    {"uk_2048x2048.png", 2048, 2048},
    {"SmallLogo.png", 1280, 720},
    {"left_o_0.png", 256, 128}, {"left_o_1.png", 256, 128}, {"left_o_2.png", 256, 128},
    {"left_o_3.png", 256, 128}, {"left_o_4.png", 256, 128}, {"left_o_5.png", 256, 128},
    {"left_o_6.png", 256, 128}, {"left_o_7.png", 256, 128}, {"left_o_8.png", 256, 128},
    {"Orange8full.png", 256, 128},
    {"Orange1.png", 256, 128}, {"Orange2.png", 256, 128}, {"Orange3.png", 256, 128},
    {"Orange4.png", 256, 128}, {"Orange5.png", 256, 128}, {"Orange6.png", 256, 128},
    {"Orange7.png", 256, 128}, {"Orange8.png", 256, 128},
    {"info_text_00.png", 512, 128}, {"info_text_01.png", 512, 256},
    {"info_text_02.png", 512, 256}, {"info_text_03.png", 512, 512},
    {"info_text_04.png", 512, 256},
    {"corner_arrow.png", 256, 512},
    {"icon.png", 16, 16},
};

std::filesystem::path DataDir() {
  const char* root = std::getenv("KV_SOURCE_DIR");
  return std::filesystem::path(root ? root : "") / "data";
}

std::vector<unsigned char> ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Decoded {
  bool ok = false;
  uint32_t width = 0;
  uint32_t height = 0;
  std::vector<unsigned char> rgba;  // rows top to bottom, 4 bytes a texel

  std::array<unsigned char, 3> Rgb(uint32_t x, uint32_t y) const {
    const unsigned char* p = &rgba[(size_t{y} * width + x) * 4];
    return {p[0], p[1], p[2]};
  }
};

Decoded DecodePng(const std::vector<unsigned char>& bytes) {
  Decoded out;
  std::unique_ptr<spng_ctx, decltype(&spng_ctx_free)> ctx(spng_ctx_new(0), &spng_ctx_free);
  spng_ihdr ihdr{};
  size_t size = 0;
  if (!ctx || spng_set_png_buffer(ctx.get(), bytes.data(), bytes.size()) != 0 ||
      spng_get_ihdr(ctx.get(), &ihdr) != 0 ||
      spng_decoded_image_size(ctx.get(), SPNG_FMT_RGBA8, &size) != 0) {
    return out;
  }
  out.rgba.resize(size);
  out.ok = spng_decode_image(ctx.get(), out.rgba.data(), size, SPNG_FMT_RGBA8, 0) == 0;
  out.width = ihdr.width;
  out.height = ihdr.height;
  return out;
}

Decoded DecodeData(const char* file) { return DecodePng(ReadFile(DataDir() / file)); }

TEST(TextureInventory, EveryGeneratedPictureDecodesAtItsSize) {
  ASSERT_NE(std::getenv("KV_SOURCE_DIR"), nullptr) << "KV_SOURCE_DIR names the source root";
  for (const Picture& picture : kPictures) {
    const Decoded image = DecodeData(picture.file);
    if (!image.ok) {
      ADD_FAILURE() << picture.file << " is missing or does not decode";
      continue;
    }
    EXPECT_EQ(image.width, picture.width) << picture.file;
    EXPECT_EQ(image.height, picture.height) << picture.file;
  }
}

// The closing zoom lands in each picture on a window that the next picture
// fills, and finally dives into one point of the last picture, after which
// only the next stage's background is left. Texels around each landing spot
// must already be that background, or the hand-over to the next stage pops.
TEST(TextureInventory, ZoomLandingSpotsShowTheNextBackground) {
  struct Spot {
    const char* file;
    uint32_t x, y;
    std::array<unsigned char, 3> rgb;
  };
  constexpr std::array<unsigned char, 3> kOrange{0xFF, 0x71, 0x00};
  constexpr std::array<unsigned char, 3> kWhite{0xFF, 0xFF, 0xFF};
  constexpr Spot kSpots[] = {
      {"last_screen_01.png", 719, 999, kWhite},
      {"last_screen_02.png", 1354, 1119, kOrange},
      {"last_screen_03.png", 1084, 1009, kOrange},
  };
  constexpr int kReach = 4;  // bilinear filtering reads neighbours while magnifying
  for (const Spot& spot : kSpots) {
    const Decoded image = DecodeData(spot.file);
    ASSERT_TRUE(image.ok) << spot.file;
    int wrong = 0;
    for (int dy = -kReach; dy <= kReach; ++dy) {
      for (int dx = -kReach; dx <= kReach; ++dx) {
        wrong += image.Rgb(spot.x + dx, spot.y + dy) != spot.rgb;
      }
    }
    EXPECT_EQ(wrong, 0) << spot.file << ": texels near (" << spot.x << ", " << spot.y
                        << ") in another colour";
  }
}

// The setup dialog shows its picture from a plain Windows bitmap.
TEST(TextureInventory, DialogPictureIsAnUncompressed24BitBitmap) {
  const std::vector<unsigned char> bmp = ReadFile(DataDir() / "dialog.bmp");
  ASSERT_GE(bmp.size(), 54u) << "dialog.bmp is missing or truncated";
  auto u16 = [&](size_t at) { return uint32_t(bmp[at]) | uint32_t(bmp[at + 1]) << 8; };
  auto u32 = [&](size_t at) { return u16(at) | u16(at + 2) << 16; };
  EXPECT_EQ(bmp[0], 'B');
  EXPECT_EQ(bmp[1], 'M');
  EXPECT_EQ(u32(2), bmp.size()) << "file size field";
  EXPECT_EQ(u32(14), 40u) << "BITMAPINFOHEADER";
  EXPECT_EQ(u32(18), 320u) << "width";
  EXPECT_EQ(u32(22), 186u) << "height, positive: rows stored bottom-up";
  EXPECT_EQ(u16(26), 1u) << "planes";
  EXPECT_EQ(u16(28), 24u) << "bits per pixel";
  EXPECT_EQ(u32(30), 0u) << "no compression";
  EXPECT_EQ(bmp.size() - u32(10), size_t{320 * 3} * 186) << "pixel data after its offset";
}

}  // namespace
