// libFuzzer target for the effect-file parser: any input must give an
// effect or a message, in time about linear in its size, without crashing.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/gfx/effect_parser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view source(reinterpret_cast<const char*>(data), size);
  std::string error;
  const std::optional<gfx::EffectDesc> effect = gfx::ParseEffect(source, "fuzz.fx", &error);
  if (!effect) {
    // What the loader prints: the file and a line inside it.
    if (!error.starts_with("fuzz.fx:")) __builtin_trap();
    return 0;
  }
  // What the device layer relies on.
  if (effect->techniques.empty()) __builtin_trap();
  const int stages = static_cast<int>(effect->stages.size());
  for (const gfx::TechniqueDesc& technique : effect->techniques) {
    if (technique.passes.empty()) __builtin_trap();
    for (const gfx::PassDesc& pass : technique.passes) {
      if (pass.pixelStage < 0 || pass.pixelStage >= stages) __builtin_trap();
      if (pass.vertexStage < -1 || pass.vertexStage >= stages) __builtin_trap();
    }
  }
  for (const gfx::SamplerDesc& sampler : effect->samplers) {
    if (effect->FindParameter(sampler.texture) < 0) __builtin_trap();
  }
  for (const gfx::ParameterDesc& parameter : effect->parameters) {
    if (parameter.values.size() != parameter.FloatCount()) __builtin_trap();
  }
  return 0;
}
