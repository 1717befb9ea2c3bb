/*
 * Packs the render states into one 32-bit word, each in its own bit range, and names the states
 * and their values. One field table drives both directions: Set checks a value against it and
 * replaces that state's bits alone, and Get shifts them back out. Defaults and FromWord fill the
 * blocks they return through Set, so neither can hand out a value Set would refuse.
 */
#include "platform/gfx/render_state.h"

namespace gfx {
namespace {

// The count can be lower than the bits allow: CullMode has two bits but three values, so a 3 would
// fit and is still refused.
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

RenderStateBlock RenderStateBlock::FromWord(uint32_t word) {
  RenderStateBlock raw;
  raw.word = word;
  RenderStateBlock block;
  // The block starts from zero, not from Defaults. A word whose CullMode bits hold 3 has that
  // value refused and ends with None; bits 23 to 31 belong to no field and are dropped.
  for (uint32_t i = 0; i < kRenderStateCount; ++i) block.Set(static_cast<RenderState>(i), raw.Get(static_cast<RenderState>(i)));
  return block;
}

void RenderStateBlock::Set(RenderState state, uint32_t value) {
  const auto index = static_cast<uint32_t>(state);
  if (index >= kRenderStateCount) return;
  const Field& f = kFields[index];
  if (f.count == 0) {
    // Folded to 1 first: a raw 2 would spill into the neighbouring field.
    value = value != 0 ? 1 : 0;
  } else if (value >= f.count) {
    return;  // not a value of this state: keep the current one
  }
  // For CullMode set to CCW (2), the mask is 3 << 19 = 0x180000 and the value goes in as 0x100000.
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
  // Must keep the order of RenderState, which indexes it.
  static const char* const names[kRenderStateCount] = {
      "ZEnable",         "ZWriteEnable", "AlphaBlendEnable", "SrcBlend",  "DestBlend", "AlphaTestEnable",
      "AlphaRef",        "AlphaFunc",    "CullMode",         "FillMode",  "Lighting"};
  const auto index = static_cast<uint32_t>(state);
  return index < kRenderStateCount ? names[index] : "?";
}

bool IsBooleanState(RenderState state) {
  switch (state) {
    case RenderState::CullMode:
    case RenderState::FillMode:
    case RenderState::SrcBlend:
    case RenderState::DestBlend:
    case RenderState::AlphaFunc:
    case RenderState::AlphaRef: return false;
    // A new state that isn't a truth value needs a case here and in RenderStateValueNames, whose
    // default is also boolean.
    default: return true;
  }
}

std::span<const char* const> RenderStateValueNames(RenderState state) {
  // Static, because the returned span only points at these arrays; each follows the order of its
  // enum.
  static const char* const booleans[] = {"false", "true"};
  static const char* const culls[] = {"None", "CW", "CCW"};
  static const char* const fills[] = {"Solid", "Wireframe"};
  static const char* const blends[] = {"Zero", "One", "SrcAlpha", "InvSrcAlpha"};
  static const char* const compares[] = {"Never",   "Less",     "Equal",        "LessEqual",
                                         "Greater", "NotEqual", "GreaterEqual", "Always"};
  switch (state) {
    case RenderState::CullMode: return culls;
    case RenderState::FillMode: return fills;
    case RenderState::SrcBlend:
    case RenderState::DestBlend: return blends;
    case RenderState::AlphaFunc: return compares;
    case RenderState::AlphaRef: return {};
    default: return booleans;
  }
}

}  // namespace gfx
