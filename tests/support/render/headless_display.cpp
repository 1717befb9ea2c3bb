/*
 * Runs the display layer on a headless device and turns what it draws into pictures that tests can
 * search and compare. StartDisplay must succeed before anything is read, because it fills the back
 * buffer, copy effect and layout that the readbacks share. A target is read by drawing it onto the
 * back buffer and cropping the readback, while StopDisplay releases everything again.
 */
#include "tests/support/render/headless_display.h"

#include <algorithm>

#include "app/display.h"
#include "render/scene_targets.h"
#include "tests/support/gfx/gpu_fixture.h"

namespace rendertest {

DisplaySettings Mode(float width, float height, int32_t aspectIndex) {
  DisplaySettings settings;
  settings.width = width;
  settings.height = height;
  settings.aspectIndex = aspectIndex;
  return settings;
}

uint32_t Picture::At(uint32_t x, uint32_t y) const { return gfxtest::PixelAt(rgba, width, x, y); }

Picture::Coverage Picture::Cover(uint32_t colour) const {
  // The box starts inside out, so the first match sets all four edges: a lone match at (3, 2)
  // gives [3, 4) x [2, 3). With no match it stays inverted and count is 0.
  Coverage c{width, height, 0, 0, 0};
  for (uint32_t y = 0; y < height; ++y)
    for (uint32_t x = 0; x < width; ++x) {
      if (At(x, y) != colour) continue;
      c.x0 = std::min(c.x0, x);
      c.y0 = std::min(c.y0, y);
      c.x1 = std::max(c.x1, x + 1);
      c.y1 = std::max(c.y1, y + 1);
      ++c.count;
    }
  return c;
}

void HeadlessDisplayTest::StopDisplay() {
  // The fixture's own references to device objects go first, before the renderer and the display
  // are shut down. Resetting an empty pointer does nothing.
  copy.reset();
  quadLayout.reset();
  backBuffer.reset();
  ShutdownRenderer();
  DisplayTeardown();
}

bool HeadlessDisplayTest::StartDisplay(const DisplaySettings& settings) {
  if (!DisplayStartUpHeadless(settings)) return false;
  gfx::Device* device = GetDevice();
  // Kept from start-up so that ReadTarget can return to it whichever target a test has bound
  // since.
  backBuffer = device->GetRenderTarget(0);
  copy = Compile(gfxtest::kCopyEffect);
  quadLayout = device->CreateVertexDeclaration(kQuadElements);
  device->Clear(gfx::kClearTarget | gfx::kClearDepth, 0x00000000, 1.0f);
  return backBuffer && copy && quadLayout;
}

Picture HeadlessDisplayTest::ReadBackBuffer() {
  Picture picture;
  picture.width = GetDevice()->BackBufferWidth();
  picture.height = GetDevice()->BackBufferHeight();
  EXPECT_TRUE(DeviceReadBackBuffer(picture.rgba));
  return picture;
}

Picture HeadlessDisplayTest::ReadTarget(const CTexture& target) {
  gfx::Device* device = GetDevice();
  std::shared_ptr<gfx::Surface> current = device->GetRenderTarget(0);
  device->SetRenderTarget(0, backBuffer);
  device->SetRenderState(gfx::RenderState::AlphaBlendEnable, false);
  device->SetRenderState(gfx::RenderState::AlphaTestEnable, false);
  device->SetRenderState(gfx::RenderState::ZEnable, false);
  device->SetRenderState(gfx::RenderState::CullMode, gfx::Cull::None);
  const float w = static_cast<float>(target.width), h = static_cast<float>(target.height);
  // The half-pixel shift puts pixel centres on texel centres: in a target 4 wide, pixel 1 samples
  // u = (1 + 0.5) / 4 = 0.375, the centre of texel 1, so linear filtering blends nothing in.
  gfxtest::DrawCopy(*device, *copy, quadLayout, target.texture, -0.5f, -0.5f, w - 0.5f, h - 0.5f, 0, 0, 1, 1);
  // The effect would otherwise keep the target alive.
  copy->SetTexture("g_txSrcColor", nullptr);
  const Picture whole = ReadBackBuffer();
  device->SetRenderTarget(0, current);
  Picture picture;
  picture.width = target.width;
  picture.height = target.height;
  for (uint32_t y = 0; y < target.height; ++y) {
    // Rows of the readback are whole.width pixels apart, but only the first target.width belong to
    // the copy. With widths 64 and 16, row 2 starts at byte 512 and gives 64 bytes.
    const auto row = whole.rgba.begin() + static_cast<long>((size_t{y} * whole.width) * 4);
    picture.rgba.insert(picture.rgba.end(), row, row + static_cast<long>(size_t{target.width} * 4));
  }
  return picture;
}

std::unique_ptr<CTexture> HeadlessDisplayTest::MakeTexture(const gfx::ImageData& image) {
  auto record = std::make_unique<CTexture>();
  record->texture = GetDevice()->CreateTexture(image);
  // An ASSERT cannot be used in a function that returns a value, so a failed creation is reported
  // and the record still comes back, with a null texture.
  EXPECT_NE(record->texture, nullptr);
  record->width = image.width;
  record->height = image.height;
  return record;
}

std::shared_ptr<gfx::Effect> HeadlessDisplayTest::Compile(const char* source) {
  return gfxtest::CompileOrFail(*GetDevice(), source);
}

gfx::ImageData OpaquePattern(uint32_t width, uint32_t height, uint32_t seed) {
  gfx::ImageData image = gfxtest::PatternImage(width, height, seed);
  for (size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
  return image;
}

std::vector<uint8_t> Rgb(const std::vector<uint8_t>& rgba) {
  std::vector<uint8_t> rgb;
  // Three of every four bytes remain, so 8192 bytes of RGBA become 6144.
  rgb.reserve(rgba.size() / 4 * 3);
  for (size_t i = 0; i < rgba.size(); i += 4) rgb.insert(rgb.end(), rgba.begin() + static_cast<long>(i), rgba.begin() + static_cast<long>(i + 3));
  return rgb;
}

}  // namespace rendertest
