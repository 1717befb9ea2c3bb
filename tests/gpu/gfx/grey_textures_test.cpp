// A grey picture is stored in one or two channels, and draws the very bytes
// its RGBA storage draws at every scale (through the mip levels), made on the
// main thread or ahead on the loader's; a picture with one texel not grey
// keeps all four.
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "platform/gfx/gl_device_impl.h"
#include "tests/support/gfx/gpu_fixture.h"

namespace gfxtest {
namespace {

class GreyTexturesTest : public GpuTest {
 protected:
  static GLuint Name(const std::shared_ptr<gfx::Texture>& texture) {
    return dynamic_cast<gfx::GlTexture&>(*texture).Name();
  }

  // The storage of the texture's first level.
  static GLint StorageOf(const std::shared_ptr<gfx::Texture>& texture) {
    GLint unit = 0, bound = 0, storage = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &unit);
    glActiveTexture(GL_TEXTURE0);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glBindTexture(GL_TEXTURE_2D, Name(texture));
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &storage);
    // What the device notes each unit holds stays true.
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
    glActiveTexture(static_cast<GLenum>(unit));
    return storage;
  }

  // At full size, shrunk through the mips, and a corner magnified.
  std::vector<std::vector<uint8_t>> DrawAtScales(const std::shared_ptr<gfx::Texture>& texture) {
    std::vector<std::vector<uint8_t>> pictures;
    const float w = static_cast<float>(kBackBufferWidth), h = static_cast<float>(kBackBufferHeight);
    for (float scale : {1.0f, 0.5f, 0.37f, 0.1f}) {
      Device().Clear(gfx::kClearTarget, 0, 0.0f);
      DrawTextured(texture, 0, 0, w * scale, h * scale, 0, 0, 1, 1);
      pictures.push_back(Read());
    }
    Device().Clear(gfx::kClearTarget, 0, 0.0f);
    DrawTextured(texture, 0, 0, w, h, 0.1f, 0.2f, 0.3f, 0.35f);
    pictures.push_back(Read());
    return pictures;
  }

  // Made on this thread or, as the asset workers ask, ahead on the loader's;
  // with grey storage, or as RGBA.
  std::shared_ptr<gfx::Texture> Make(const gfx::ImageData& picture, bool ahead, bool narrow = true) {
    auto& device = dynamic_cast<gfx::GlDevice&>(Device());
    device.StoreGreyPicturesNarrow(narrow);
    std::shared_ptr<gfx::Texture> made = MakeAs(picture, ahead);
    device.StoreGreyPicturesNarrow(true);
    return made;
  }
  std::shared_ptr<gfx::Texture> MakeAs(const gfx::ImageData& picture, bool ahead) {
    if (!ahead) return Device().CreateTexture(picture);
    std::unique_ptr<gfx::PendingTexture> pending;
    std::thread([&] { pending = Device().CreateTextureAhead(gfx::ImageData(picture)); }).join();
    return pending ? Device().FinishTexture(*pending) : nullptr;
  }
};

// Grey everywhere, its alpha varied or made opaque.
gfx::ImageData GreyPattern(uint32_t width, uint32_t height, bool opaque) {
  gfx::ImageData picture = PatternImage(width, height, width * 7 + height);
  for (size_t i = 0; i < picture.rgba.size(); i += 4) {
    picture.rgba[i + 1] = picture.rgba[i + 2] = picture.rgba[i];
    if (opaque) picture.rgba[i + 3] = 255;
  }
  return picture;
}

TEST_F(GreyTexturesTest, DrawTheBytesOfRgbaStorage) {
  const struct {
    bool opaque;
    GLint storage;
  } layouts[] = {{true, GL_R8}, {false, GL_RG8}};
  // Even sides, and odd ones whose rows of one or two bytes are not padded.
  const std::pair<uint32_t, uint32_t> sizes[] = {{64, 32}, {45, 23}};
  for (const auto& layout : layouts) {
    for (const auto& [w, h] : sizes) {
      for (const bool ahead : {false, true}) {
        const std::string what = std::to_string(w) + " x " + std::to_string(h) + (layout.opaque ? " opaque" : "") +
                                 (ahead ? ", made ahead" : "");
        const gfx::ImageData picture = GreyPattern(w, h, layout.opaque);
        const std::shared_ptr<gfx::Texture> texture = Make(picture, ahead);
        ASSERT_TRUE(texture) << what;
        EXPECT_EQ(StorageOf(texture), layout.storage) << what;
        const std::vector<std::vector<uint8_t>> narrow = DrawAtScales(texture);
        const std::shared_ptr<gfx::Texture> asRgba = Make(picture, ahead, false);
        ASSERT_TRUE(asRgba) << what;
        EXPECT_EQ(StorageOf(asRgba), GL_RGBA8) << what;
        const std::vector<std::vector<uint8_t>> rgba = DrawAtScales(asRgba);
        for (size_t i = 0; i < rgba.size(); ++i) EXPECT_EQ(narrow[i], rgba[i]) << what << ", drawing " << i;
      }
    }
  }
}

TEST_F(GreyTexturesTest, APictureWithOneColouredTexelKeepsFourChannels) {
  for (const bool ahead : {false, true}) {
    gfx::ImageData picture = GreyPattern(64, 32, true);
    const size_t last = picture.rgba.size() - 4;
    picture.rgba[last + 1] = static_cast<uint8_t>(picture.rgba[last] ^ 1);
    const std::shared_ptr<gfx::Texture> texture = Make(picture, ahead);
    ASSERT_TRUE(texture);
    EXPECT_EQ(StorageOf(texture), GL_RGBA8) << (ahead ? "made ahead" : "made here");
  }
}

}  // namespace
}  // namespace gfxtest
