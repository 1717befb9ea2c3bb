/*
 * Chooses the GL formats and channel swizzle for each texel layout; storage and copies both take
 * theirs from StorageOf, so they stay matched.
 */
#include "platform/gfx/gl_texel_format.h"

namespace gfx {

void SetLayoutSwizzle(TexelLayout layout) {
  if (layout == TexelLayout::Rgba) return;
  const GLint alpha = layout == TexelLayout::Grey ? GL_ONE : GL_GREEN;
  const GLint swizzle[4] = {GL_RED, GL_RED, GL_RED, alpha};
  glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
}

namespace {

struct Storage {
  GLenum internal, format;
};

Storage StorageOf(TexelLayout layout) {
  if (layout == TexelLayout::Grey) return {GL_R8, GL_RED};
  if (layout == TexelLayout::GreyAlpha) return {GL_RG8, GL_RG};
  return {GL_RGBA8, GL_RGBA};
}

}  // namespace

void SpecifyStorage(TexelLayout layout, uint32_t levels, uint32_t width, uint32_t height) {
  glTexStorage2D(GL_TEXTURE_2D, static_cast<GLsizei>(levels), StorageOf(layout).internal, static_cast<GLsizei>(width),
                 static_cast<GLsizei>(height));
}

void CopyLevel(TexelLayout layout, GLint level, uint32_t width, uint32_t height, const void* texels) {
  // GL steps between rows by the context's unpack alignment, so narrow texels need it set to 1: a
  // grey row 3 texels wide is 3 bytes, but an alignment of 4 would step 4.
  glTexSubImage2D(GL_TEXTURE_2D, level, 0, 0, static_cast<GLsizei>(width), static_cast<GLsizei>(height),
                  StorageOf(layout).format, GL_UNSIGNED_BYTE, texels);
}

}  // namespace gfx
