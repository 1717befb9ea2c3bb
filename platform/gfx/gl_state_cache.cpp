/*
 * Keeps a record of GL state so that draws send only the differences. Render states wait in
 * pending until Apply compares them with applied, sends what differs and uploads the uniform block
 * if it is dirty. Programs, textures and vertex arrays skip that stage and are bound at once
 * unless the record already has them. The record stays true only if such binds go through this
 * class or are reported to it.
 */
#include "platform/gfx/gl_state_cache.h"

namespace gfx {
namespace {

GLenum BlendFactor(uint32_t value) {
  switch (static_cast<Blend>(value)) {
    case Blend::Zero: return GL_ZERO;
    case Blend::One: return GL_ONE;
    case Blend::SrcAlpha: return GL_SRC_ALPHA;
    case Blend::InvSrcAlpha: return GL_ONE_MINUS_SRC_ALPHA;
  }
  return GL_ONE;
}

}  // namespace

void GlStateCache::Init() {
  glGenBuffers(1, &blockBuffer);
  glBindBuffer(GL_UNIFORM_BUFFER, blockBuffer);
  glBufferData(GL_UNIFORM_BUFFER, sizeof(DeviceBlock), nullptr, GL_DYNAMIC_DRAW);
  glBindBufferBase(GL_UNIFORM_BUFFER, 0, blockBuffer);
  // Sends the starting values, so that later calls of Apply can skip what has not changed. The
  // block itself is uploaded by the first Apply, as blockDirty starts true.
  for (uint32_t i = 0; i < kRenderStateCount; ++i)
    ApplyState(static_cast<RenderState>(i), applied.Get(static_cast<RenderState>(i)));
}

void GlStateCache::SetSampleShading(bool on, bool all) {
  if (on == sampleShading && !all) return;
  on ? glEnable(GL_SAMPLE_SHADING) : glDisable(GL_SAMPLE_SHADING);
  sampleShading = on;
}

void GlStateCache::Release() {
  if (blockBuffer) glDeleteBuffers(1, &blockBuffer);
  blockBuffer = 0;
}

// Size and reciprocals: 800 x 600 gives 800, 600, 0.00125 and about 0.00167. Neither may be 0, and
// the programs see the values only after the next Apply.
void GlStateCache::SetTargetSize(uint32_t width, uint32_t height) {
  block.target[0] = static_cast<float>(width);
  block.target[1] = static_cast<float>(height);
  block.target[2] = 1.0f / static_cast<float>(width);
  block.target[3] = 1.0f / static_cast<float>(height);
  blockDirty = true;
}

void GlStateCache::ApplyState(RenderState state, uint32_t value) {
  switch (state) {
    case RenderState::ZEnable:
      value ? glEnable(GL_DEPTH_TEST) : glDisable(GL_DEPTH_TEST);
      break;
    case RenderState::ZWriteEnable:
      glDepthMask(value ? GL_TRUE : GL_FALSE);
      break;
    case RenderState::AlphaBlendEnable:
      value ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
      break;
    case RenderState::SrcBlend:
    case RenderState::DestBlend:
      // GL takes both factors in one call, so either state sends the pair from pending; applied
      // would still hold the old partner when both change.
      glBlendFunc(BlendFactor(pending.Get(RenderState::SrcBlend)), BlendFactor(pending.Get(RenderState::DestBlend)));
      break;
    case RenderState::AlphaTestEnable:
      // The alpha test makes no GL call: its three states travel to the programs in the block, as
      // floats.
      block.alphaTest[0] = value ? 1.0f : 0.0f;
      blockDirty = true;
      break;
    case RenderState::AlphaFunc:
      block.alphaTest[1] = static_cast<float>(value);
      blockDirty = true;
      break;
    case RenderState::AlphaRef:
      block.alphaTest[2] = static_cast<float>(value);
      blockDirty = true;
      break;
    case RenderState::CullMode:
      if (static_cast<Cull>(value) == Cull::None) {
        glDisable(GL_CULL_FACE);
      } else {
        // With y flipped, what is clockwise on the target is counter-clockwise,
        // front-facing, to GL.
        glEnable(GL_CULL_FACE);
        glCullFace(static_cast<Cull>(value) == Cull::CW ? GL_FRONT : GL_BACK);
      }
      break;
    case RenderState::FillMode:
      glPolygonMode(GL_FRONT_AND_BACK, static_cast<Fill>(value) == Fill::Wireframe ? GL_LINE : GL_FILL);
      break;
    case RenderState::Lighting:
      break;
  }
}

void GlStateCache::Apply(bool all) {
  if (all || pending.Word() != applied.Word()) {
    for (uint32_t i = 0; i < kRenderStateCount; ++i) {
      const auto state = static_cast<RenderState>(i);
      const uint32_t value = pending.Get(state);
      if (all || value != applied.Get(state)) ApplyState(state, value);
    }
    applied = pending;
  }
  // Comes after the states, since ApplyState may have just dirtied the block.
  if (blockDirty || all) {
    glBindBuffer(GL_UNIFORM_BUFFER, blockBuffer);
    glBufferSubData(GL_UNIFORM_BUFFER, 0, sizeof block, &block);
    blockDirty = false;
  }
}

bool GlStateCache::ZeroAlphaChangesNothing() const {
  // Alpha 0 fails against a reference of 1 or more, while a reference of 0 would let it pass.
  // Other functions are not examined and count as not dropping.
  const bool alphaTestDrops = pending.Get(RenderState::AlphaTestEnable) &&
                              pending.Get(RenderState::AlphaFunc) == static_cast<uint32_t>(Compare::GreaterEqual) &&
                              pending.Get(RenderState::AlphaRef) >= 1;
  // The result is 0 times the source plus 1 times the target, which is the target.
  const bool blendKeeps = pending.Get(RenderState::AlphaBlendEnable) &&
                          pending.Get(RenderState::SrcBlend) == static_cast<uint32_t>(Blend::SrcAlpha) &&
                          pending.Get(RenderState::DestBlend) == static_cast<uint32_t>(Blend::InvSrcAlpha);
  // GL writes no depth while the depth test is off, whatever the mask says.
  const bool depthKept = !pending.Get(RenderState::ZEnable) || !pending.Get(RenderState::ZWriteEnable);
  return alphaTestDrops || (blendKeeps && depthKept);
}

// A program of 0 leaves the current one in use.
void GlStateCache::UseProgram(GLuint program) {
  if (program && program != boundProgram) {
    glUseProgram(program);
    boundProgram = program;
  }
}

void GlStateCache::BindTexture(uint32_t unit, GLuint texture, GLuint sampler) {
  if (unit >= kMaxTextureUnits) return;
  if (unitTextures[unit] == texture && unitSamplers[unit] == sampler) return;
  glActiveTexture(GL_TEXTURE0 + unit);
  if (unitTextures[unit] != texture) glBindTexture(GL_TEXTURE_2D, texture);
  if (unitSamplers[unit] != sampler) glBindSampler(unit, sampler);
  unitTextures[unit] = texture;
  unitSamplers[unit] = sampler;
}

void GlStateCache::BindVertexArray(GLuint vao) {
  if (vao == boundVao) return;
  glBindVertexArray(vao);
  boundVao = vao;
}

void GlStateCache::ForgetTexture(GLuint texture) {
  // One texture may sit on several units. GL itself puts 0 in place of a deleted texture in the
  // current context, so the record then agrees.
  for (GLuint& t : unitTextures)
    if (t == texture) t = 0;
}

void GlStateCache::ForgetSampler(GLuint sampler) {
  for (GLuint& s : unitSamplers)
    if (s == sampler) s = 0;
}

void GlStateCache::ForgetProgram(GLuint program) {
  // GL keeps a deleted program in use until another replaces it; the 0 here makes the next
  // UseProgram reach GL even if the name is the same.
  if (boundProgram == program) boundProgram = 0;
}

void GlStateCache::ForgetVertexArray(GLuint vao) {
  if (boundVao == vao) boundVao = 0;
}

}  // namespace gfx
