#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "platform/gfx/device.h"
#include "tests/support/gfx/test_drawing.h"

namespace gfxtest {

inline constexpr uint32_t kBackBufferWidth = 64;
inline constexpr uint32_t kBackBufferHeight = 32;

// 0xAARRGGBB of one pixel of an RGBA8 picture of this width, top row first.
uint32_t PixelAt(std::span<const uint8_t> rgba, uint32_t width, uint32_t x, uint32_t y);
// Compiles an effect, failing the test when it gives none.
std::shared_ptr<gfx::Effect> CompileOrFail(gfx::Device& device, std::string_view source);
// The vertices through every pass of the effect's selected technique.
void DrawEveryPass(gfx::Device& device, gfx::Effect& effect, gfx::PrimitiveType type, uint32_t primitives,
                   const void* vertices, uint32_t stride);
// The texture's region (u0, v0) - (u1, v1) through a kCopyEffect onto the
// pre-transformed rectangle (x0, y0) - (x1, y1); quadLayout is of kQuadElements.
void DrawCopy(gfx::Device& device, gfx::Effect& copy, const std::shared_ptr<gfx::VertexDeclaration>& quadLayout,
              const std::shared_ptr<gfx::Texture>& source, float x0, float y0, float x1, float y1, float u0,
              float v0, float u1, float v1);

// One headless device per clip path, made on first use and kept for the
// test program (a context takes a tenth of a second). Each test starts with
// neutral states on the back buffer, cleared to 0x00000000.
class GpuTest : public ::testing::Test {
 protected:
  void SetUp() override;
  virtual ClipPath Path() const { return ClipPath::ClipControl; }

  gfx::Device& Device() { return *device; }
  const std::shared_ptr<gfx::Surface>& BackBuffer() const { return backBuffer; }
  // Compiles an effect, failing the test when it gives none.
  std::shared_ptr<gfx::Effect> Compile(std::string_view source);
  // The back buffer, RGBA8 top row first.
  std::vector<uint8_t> Read();
  // 0xAARRGGBB of one pixel of a readback of the back buffer.
  static uint32_t Pixel(const std::vector<uint8_t>& rgba, uint32_t x, uint32_t y);

  // Draws a strip or list of pre-transformed vertices with one technique.
  void DrawScreen(gfx::Effect& effect, const char* technique, gfx::PrimitiveType type,
                  const std::vector<VertexPosTCol>& vertices);
  // An axis-aligned rectangle from (x0, y0) to (x1, y1) in target pixels.
  void DrawRect(float x0, float y0, float x1, float y1, uint32_t colour);
  // The post quad from -0.5 to size - 0.5 through kCopyEffect: a 1:1 copy.
  void CopyToCurrentTarget(const std::shared_ptr<gfx::Texture>& source, uint32_t width, uint32_t height);
  // The texture's region (u0, v0) - (u1, v1) through kCopyEffect onto the
  // pre-transformed rectangle (x0, y0) - (x1, y1).
  void DrawTextured(const std::shared_ptr<gfx::Texture>& source, float x0, float y0, float x1, float y1, float u0,
                    float v0, float u1, float v1);

  std::shared_ptr<gfx::VertexDeclaration> screenLayout;
  std::shared_ptr<gfx::VertexDeclaration> quadLayout;
  std::shared_ptr<gfx::Effect> flat;
  std::shared_ptr<gfx::Effect> copy;

 private:
  gfx::Device* device = nullptr;
  std::shared_ptr<gfx::Surface> backBuffer;
};

// The same, once per clip path.
class GpuPathTest : public GpuTest, public ::testing::WithParamInterface<ClipPath> {
 protected:
  ClipPath Path() const override { return GetParam(); }
};

std::string PathName(const ::testing::TestParamInfo<ClipPath>& info);

// An RGBA8 picture of the given size with varied bytes (alpha included,
// never 0 so the alpha test keeps every texel).
gfx::ImageData PatternImage(uint32_t width, uint32_t height, uint32_t seed);

}  // namespace gfxtest
