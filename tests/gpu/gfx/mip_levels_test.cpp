// The mip levels the device filters on the CPU are the ones the driver's own
// mip build gives, texel for texel, so no picture changes with them: for
// sides that halve evenly, for odd sides, and for every embedded picture.
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/formats/png_decoder.h"
#include "platform/gfx/mip_levels.h"
#include "tests/support/gfx/gpu_fixture.h"
#include "tests/support/shaders/data_files.h"

namespace gfxtest {
namespace {

class MipLevelsTest : public GpuTest {
 protected:
  // Levels 1 to the last of the driver's mip chain of the picture.
  static std::vector<gfx::ImageData> DriverLevels(const gfx::ImageData& picture) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, static_cast<GLsizei>(picture.width),
                 static_cast<GLsizei>(picture.height), 0, GL_RGBA, GL_UNSIGNED_BYTE, picture.rgba.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    std::vector<gfx::ImageData> levels;
    for (GLint level = 1;; ++level) {
      GLint w = 0, h = 0;
      glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &w);
      glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT, &h);
      if (w == 0 || h == 0) break;
      gfx::ImageData read{static_cast<uint32_t>(w), static_cast<uint32_t>(h),
                          std::vector<uint8_t>(size_t(w) * size_t(h) * 4)};
      glGetTexImage(GL_TEXTURE_2D, level, GL_RGBA, GL_UNSIGNED_BYTE, read.rgba.data());
      levels.push_back(std::move(read));
    }
    // The device's note of what unit 0 holds stays true: it held nothing
    // the device made.
    glBindTexture(GL_TEXTURE_2D, 0);
    glDeleteTextures(1, &texture);
    return levels;
  }

  static void ExpectDriversLevels(const gfx::ImageData& picture, const std::string& what) {
    const std::vector<gfx::ImageData> expected = DriverLevels(picture);
    const std::vector<gfx::ImageData> built = gfx::BuildMipLevels(picture);
    ASSERT_EQ(built.size(), expected.size()) << what;
    for (size_t i = 0; i < built.size(); ++i) {
      EXPECT_EQ(built[i].width, expected[i].width) << what << " level " << i + 1;
      EXPECT_EQ(built[i].height, expected[i].height) << what << " level " << i + 1;
      size_t differing = 0;
      for (size_t b = 0; b < built[i].rgba.size() && b < expected[i].rgba.size(); ++b)
        differing += built[i].rgba[b] != expected[i].rgba[b];
      EXPECT_EQ(differing, 0u) << what << " level " << i + 1 << " (" << built[i].width << " x " << built[i].height
                               << ") differs in bytes";
    }
  }
};

TEST_F(MipLevelsTest, MatchTheDriversOnVariedTexels) {
  // Even sides, odd ones (whose texels blend at varied weights), one side
  // reaching 1 long before the other, and the presentation's screen size.
  const std::pair<uint32_t, uint32_t> sizes[] = {{64, 32}, {45, 23}, {513, 7}, {1, 9}, {6, 1}, {1280, 720}};
  for (const auto& [w, h] : sizes)
    ExpectDriversLevels(PatternImage(w, h, w * 31 + h), std::to_string(w) + " x " + std::to_string(h));
}

TEST_F(MipLevelsTest, MatchTheDriversForEveryEmbeddedPicture) {
  const std::vector<std::string> files = shadertest::DataFileNames(".png");
  ASSERT_GT(files.size(), 40u) << "the data folder's pictures";
  for (const std::string& file : files) {
    const std::string bytes = shadertest::ReadDataFile(file);
    std::string why;
    const std::optional<gfx::ImageData> picture = formats::DecodePng(bytes.data(), bytes.size(), &why);
    ASSERT_TRUE(picture) << file << ": " << why;
    ExpectDriversLevels(*picture, file);
  }
}

}  // namespace
}  // namespace gfxtest
