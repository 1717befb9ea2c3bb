// A texture made ahead is the texture made on the main thread: same size,
// same levels, same texels at every level; made on the device's loader
// thread, or, where its context cannot share (a window's, on some
// systems), copied in on the main thread when it is finished.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "platform/gfx/gl_context.h"
#include "platform/gfx/gl_device_impl.h"
#include "tests/support/gfx/gpu_fixture.h"

namespace gfxtest {
namespace {

class TextureAheadTest : public GpuTest {};

gfx::ImageData Noise(uint32_t width, uint32_t height) {
  gfx::ImageData image{width, height, std::vector<uint8_t>(size_t{width} * height * 4)};
  uint32_t seed = 0x19730918;
  for (uint8_t& byte : image.rgba) {
    seed = seed * 214013 + 2531011;
    byte = static_cast<uint8_t>(seed >> 16);
  }
  return image;
}

TEST_F(TextureAheadTest, GivesTheTexelsOfEveryLevelAsTheMainThreadMakesThem) {
  // Even sides and odd ones, whose mip chains the driver builds differently.
  const std::pair<uint32_t, uint32_t> sizes[] = {{64, 32}, {45, 23}};
  for (const auto& [w, h] : sizes) {
    const gfx::ImageData image = Noise(w, h);
    std::shared_ptr<gfx::Texture> here = Device().CreateTexture(image);
    std::unique_ptr<gfx::PendingTexture> pending;
    // Asked for from another thread, as the asset workers do.
    std::thread([&] {
      gfx::ImageData copy = image;
      pending = Device().CreateTextureAhead(std::move(copy));
    }).join();
    ASSERT_TRUE(pending) << "the headless device makes textures ahead";
    std::shared_ptr<gfx::Texture> ahead = Device().FinishTexture(*pending);
    ASSERT_TRUE(here && ahead);
    EXPECT_EQ(ahead->Width(), w);
    EXPECT_EQ(ahead->Height(), h);
    // Drawn at full size and shrunk (through the mips), each the same.
    for (float scale : {1.0f, 0.3f, 0.1f}) {
      Device().Clear(gfx::kClearTarget, 0, 0.0f);
      DrawTextured(here, 0, 0, w * scale, h * scale, 0, 0, 1, 1);
      const std::vector<uint8_t> expected = Read();
      Device().Clear(gfx::kClearTarget, 0, 0.0f);
      DrawTextured(ahead, 0, 0, w * scale, h * scale, 0, 0, 1, 1);
      EXPECT_EQ(Read(), expected) << w << " x " << h << " at " << scale;
    }
  }
}

// A context that cannot share as the loader thread needs: either it makes
// no shared context, or the one it makes cannot be made current there.
class ContextWithoutSharing : public gfx::GlContext {
 public:
  ContextWithoutSharing(std::unique_ptr<gfx::GlContext> context, bool offersOneThatFails)
      : inner(std::move(context)), offersOneThatFails(offersOneThatFails) {}
  bool MakeCurrent() override { return inner->MakeCurrent(); }
  bool HasWindow() const override { return false; }
  void SwapWindow() override {}
  void GetDrawableSize(int* width, int* height) const override { inner->GetDrawableSize(width, height); }
  std::unique_ptr<gfx::GlContext> CreateShared() override {
    if (!offersOneThatFails) return nullptr;
    struct Refusing : gfx::GlContext {
      bool MakeCurrent() override { return false; }
      bool HasWindow() const override { return false; }
      void SwapWindow() override {}
      void GetDrawableSize(int* width, int* height) const override { *width = *height = 0; }
    };
    return std::make_unique<Refusing>();
  }

 private:
  std::unique_ptr<gfx::GlContext> inner;
  bool offersOneThatFails;
};

class TextureAheadWithoutLoaderThread : public ::testing::TestWithParam<bool> {};

TEST_P(TextureAheadWithoutLoaderThread, MatchesMainThreads) {
  std::string error;
  std::unique_ptr<gfx::GlContext> context = gfx::CreateHeadlessContext(&error);
  ASSERT_TRUE(context) << error;
  gfx::GlDevice device(std::make_unique<ContextWithoutSharing>(std::move(context), GetParam()), kBackBufferWidth,
                       kBackBufferHeight, true);
  ASSERT_TRUE(device.Init(&error)) << error;
  device.SetRenderState(gfx::RenderState::ZEnable, false);
  device.SetRenderState(gfx::RenderState::AlphaTestEnable, false);
  device.SetRenderState(gfx::RenderState::CullMode, gfx::Cull::None);
  std::shared_ptr<gfx::Effect> copy = CompileOrFail(device, kCopyEffect);
  std::shared_ptr<gfx::VertexDeclaration> quadLayout = device.CreateVertexDeclaration(kQuadElements);
  ASSERT_TRUE(copy && quadLayout);

  const gfx::ImageData image = Noise(45, 23);
  std::shared_ptr<gfx::Texture> here = device.CreateTexture(image);
  std::unique_ptr<gfx::PendingTexture> pending;
  std::thread([&] {
    gfx::ImageData picture = image;
    pending = device.CreateTextureAhead(std::move(picture));
  }).join();
  ASSERT_TRUE(pending) << "prepared ahead without a loader thread too";
  std::shared_ptr<gfx::Texture> ahead = device.FinishTexture(*pending);
  ASSERT_TRUE(here && ahead);
  EXPECT_FALSE(device.FinishTexture(*pending)) << "a pending texture gives its texture once";
  auto drawn = [&](const std::shared_ptr<gfx::Texture>& texture, float scale) {
    device.Clear(gfx::kClearTarget, 0, 0.0f);
    DrawCopy(device, *copy, quadLayout, texture, 0, 0, 45 * scale, 23 * scale, 0, 0, 1, 1);
    std::vector<uint8_t> rgba(size_t{kBackBufferWidth} * kBackBufferHeight * 4);
    EXPECT_TRUE(device.ReadBackBuffer(rgba.data()));
    return rgba;
  };
  for (float scale : {1.0f, 0.3f, 0.1f}) EXPECT_EQ(drawn(ahead, scale), drawn(here, scale)) << "at " << scale;
}

INSTANTIATE_TEST_SUITE_P(Contexts, TextureAheadWithoutLoaderThread, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& param) {
                           return param.param ? "Refused" : "NoneShared";
                         });

TEST_F(TextureAheadTest, AnInconsistentPictureIsLeftToTheCaller) {
  gfx::ImageData broken{8, 8, std::vector<uint8_t>(10)};
  EXPECT_FALSE(Device().CreateTextureAhead(std::move(broken)));
  EXPECT_EQ(broken.rgba.size(), 10u) << "a refused picture is not taken";
}

}  // namespace
}  // namespace gfxtest
