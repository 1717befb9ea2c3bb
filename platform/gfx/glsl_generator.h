#pragma once
#include <string>

#include "platform/gfx/effect_desc.h"

namespace gfx {

struct GlslSources {
  std::string vertex;
  std::string fragment;
};

// The two GLSL 3.30 shaders of one pass. Around the file's own stage
// functions they add what makes the device's conventions hold: attributes
// at the fixed locations, varyings matched by semantic, the half-pixel
// shift of clip-space positions, the built-in stage for pre-transformed
// vertices when the pass has no vertex stage, and the alpha test.
// emulateClip: no clip control on this context, so the 0..1 depth range is
// produced here too.
GlslSources GenerateGlsl(const EffectDesc& desc, const PassDesc& pass, bool emulateClip);

// Name of the uniform block every generated shader shares.
inline constexpr const char* kDeviceBlockName = "kv_Device";

// Layout of that block (std140): the bound target's size and the alpha test.
struct DeviceBlock {
  float target[4];     // width, height, 1 / width, 1 / height
  float alphaTest[4];  // enabled (0/1), Compare value, reference 0..255, unused
};

}  // namespace gfx
