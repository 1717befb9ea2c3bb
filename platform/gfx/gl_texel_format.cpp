#include "platform/gfx/gl_texel_format.h"

namespace gfx {

void SetLayoutSwizzle(TexelLayout layout) {
  if (layout == TexelLayout::Rgba) return;
  const GLint alpha = layout == TexelLayout::Grey ? GL_ONE : GL_GREEN;
  const GLint swizzle[4] = {GL_RED, GL_RED, GL_RED, alpha};
  glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
}

void SpecifyLevel(TexelLayout layout, GLint level, uint32_t width, uint32_t height, const void* texels) {
  GLint storage = GL_RGBA8;
  GLenum format = GL_RGBA;
  if (layout == TexelLayout::Grey) storage = GL_R8, format = GL_RED;
  if (layout == TexelLayout::GreyAlpha) storage = GL_RG8, format = GL_RG;
  glTexImage2D(GL_TEXTURE_2D, level, storage, static_cast<GLsizei>(width), static_cast<GLsizei>(height), 0, format,
               GL_UNSIGNED_BYTE, texels);
}

}  // namespace gfx
