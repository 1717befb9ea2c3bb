#include "platform/gfx/render_state.h"

namespace gfx {
namespace {

struct Field {
  uint32_t shift;
  uint32_t bits;
  uint32_t count;  // values allowed; 0: a truth value (any non-zero is 1)
};

// Indexed by RenderState.
constexpr Field kFields[kRenderStateCount] = {
    {0, 1, 0},    // ZEnable
    {1, 1, 0},    // ZWriteEnable
    {2, 1, 0},    // AlphaBlendEnable
    {3, 2, 4},    // SrcBlend
    {5, 2, 4},    // DestBlend
    {7, 1, 0},    // AlphaTestEnable
    {8, 8, 256},  // AlphaRef
    {16, 3, 8},   // AlphaFunc
    {19, 2, 3},   // CullMode
    {21, 1, 2},   // FillMode
    {22, 1, 0},   // Lighting
};

}  // namespace

RenderStateBlock RenderStateBlock::Defaults() {
  RenderStateBlock block;
  block.Set(RenderState::ZEnable, 1);
  block.Set(RenderState::ZWriteEnable, 1);
  block.Set(RenderState::AlphaBlendEnable, 0);
  block.Set(RenderState::SrcBlend, static_cast<uint32_t>(Blend::One));
  block.Set(RenderState::DestBlend, static_cast<uint32_t>(Blend::Zero));
  block.Set(RenderState::AlphaTestEnable, 0);
  block.Set(RenderState::AlphaRef, 0);
  block.Set(RenderState::AlphaFunc, static_cast<uint32_t>(Compare::Always));
  block.Set(RenderState::CullMode, static_cast<uint32_t>(Cull::CCW));
  block.Set(RenderState::FillMode, static_cast<uint32_t>(Fill::Solid));
  block.Set(RenderState::Lighting, 1);
  return block;
}

void RenderStateBlock::Set(RenderState state, uint32_t value) {
  const auto index = static_cast<uint32_t>(state);
  if (index >= kRenderStateCount) return;
  const Field& f = kFields[index];
  if (f.count == 0) {
    value = value != 0 ? 1 : 0;
  } else if (value >= f.count) {
    return;  // not a value of this state: keep the current one
  }
  const uint32_t mask = ((1u << f.bits) - 1u) << f.shift;
  word = (word & ~mask) | (value << f.shift);
}

uint32_t RenderStateBlock::Get(RenderState state) const {
  const auto index = static_cast<uint32_t>(state);
  if (index >= kRenderStateCount) return 0;
  const Field& f = kFields[index];
  return (word >> f.shift) & ((1u << f.bits) - 1u);
}

const char* RenderStateName(RenderState state) {
  static const char* const names[kRenderStateCount] = {
      "ZEnable",         "ZWriteEnable", "AlphaBlendEnable", "SrcBlend",  "DestBlend", "AlphaTestEnable",
      "AlphaRef",        "AlphaFunc",    "CullMode",         "FillMode",  "Lighting"};
  const auto index = static_cast<uint32_t>(state);
  return index < kRenderStateCount ? names[index] : "?";
}

}  // namespace gfx
