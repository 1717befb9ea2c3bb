#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "app/display_settings.h"
#include "platform/gfx/device.h"
#include "render/texture.h"

namespace rendertest {

// A "16:9" (filling) or "4:3" (letterboxed) display of a mode's size.
DisplaySettings Mode(float width, float height, int32_t aspectIndex = 1);

// Pixels of an RGBA8 readback, top row first.
struct Picture {
  uint32_t width = 0;
  uint32_t height = 0;
  std::vector<uint8_t> rgba;

  // 0xAARRGGBB.
  uint32_t At(uint32_t x, uint32_t y) const;
  // The smallest box [x0, x1) x [y0, y1) around every pixel of this colour,
  // and how many there are: a filled rectangle has count == area.
  struct Coverage {
    uint32_t x0, y0, x1, y1;
    uint64_t count;
  };
  Coverage Cover(uint32_t colour) const;
};

// Tests on the real display layer: the headless device of a mode, with the
// start-up states, the 2D program, the layouts and the orthographic matrix.
// Everything started is torn down after each test, the renderer included.
class HeadlessDisplayTest : public ::testing::Test {
 protected:
  void TearDown() override { StopDisplay(); }

  // Depth is cleared to 1 and the back buffer to 0x00000000.
  bool StartDisplay(const DisplaySettings& settings);
  // Safe to call twice, and without a display.
  void StopDisplay();
  const std::shared_ptr<gfx::Surface>& BackBuffer() const { return backBuffer; }

  Picture ReadBackBuffer();
  // Copies the target texel for texel onto the back buffer (blending, alpha
  // test and depth test off, none of them restored) and reads it there;
  // the target must fit the back buffer. The current target is kept.
  Picture ReadTarget(const CTexture& target);
  // A texture record of the picture, as loaded textures are.
  std::unique_ptr<CTexture> MakeTexture(const gfx::ImageData& image);

  // Compiles an effect, failing the test when it gives none.
  std::shared_ptr<gfx::Effect> Compile(const char* source);

 private:
  std::shared_ptr<gfx::Surface> backBuffer;
  std::shared_ptr<gfx::Effect> copy;
  std::shared_ptr<gfx::VertexDeclaration> quadLayout;
};

// Opaque RGBA8 bytes, varied from texel to texel.
gfx::ImageData OpaquePattern(uint32_t width, uint32_t height, uint32_t seed);
// The RGB of every pixel, alpha left out.
std::vector<uint8_t> Rgb(const std::vector<uint8_t>& rgba);

}  // namespace rendertest
