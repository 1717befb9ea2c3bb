#pragma once
#include <epoxy/gl.h>

#include <cstdint>

namespace gfx {

// Turns an RGBA8 picture into the planes of 4:2:0 video in one pass on the
// GPU, so a capture reads back and pipes 1.5 bytes a pixel instead of 4 and
// the encoder gets the format it wants. The planes are packed into an
// RGBA8 target a quarter of the picture wide: rows 0..h-1 hold Y, four
// bytes per texel; the next h/4 rows U and the last h/4 rows V, two chroma
// rows per target row. Read back as one block, that is the yuv420p frame.
// Limited-range BT.601 with each chroma sample from its 2 x 2 pixels, as
// the encoder's own conversion of RGBA input gives.
class GlYuvPacker {
 public:
  // Widths that are a multiple of 8 and heights that are a multiple of 4
  // pack into whole rows.
  static bool Fits(uint32_t width, uint32_t height) { return width % 8 == 0 && height % 4 == 0 && width && height; }

  ~GlYuvPacker();
  bool Init(uint32_t width, uint32_t height);
  // Draws the planes of the source texture into the packed target, which
  // stays bound for reading. Leaves program, vertex array, texture unit 0,
  // framebuffer, viewport and the blend, depth, cull and fill states changed:
  // the caller restores its own.
  void Pack(GLuint source);
  GLuint Framebuffer() const { return fbo; }
  uint32_t PackedWidth() const { return width / 4; }
  uint32_t PackedHeight() const { return height + height / 2; }
  size_t Bytes() const { return size_t{width} * height * 3 / 2; }

 private:
  uint32_t width = 0, height = 0;
  GLuint program = 0, vao = 0, fbo = 0, target = 0;
};

}  // namespace gfx
