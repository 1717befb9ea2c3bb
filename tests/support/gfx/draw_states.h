#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/gfx/recording_device.h"

namespace gfxtest {

using StateValues = std::map<std::string, std::string>;

// What a draw on a recording device was made with, folded from the calls
// before it: tests of it stand whatever order the states came in. Device
// states and the vertex layout count from where they were set; an effect's
// technique from its Begin and its parameters from its BeginPass, where they
// reach the shaders (a parameter set after BeginPass is not in effect).
struct DrawState {
  gfx::RecordedCall draw;  // "DrawPrimitiveUP" with its vertices, or "DrawSubset"
  std::string effect;      // the effect whose pass is open, "" for none
  std::string technique;
  int32_t pass = -1;
  StateValues renderStates;  // "CullMode" -> "None": those set in the record
  std::string vertexDeclaration;                    // its label; "" when none was set in the record
  // Parameter -> the call that set it last: SetMatrix, SetFloat,
  // SetFloatArray or SetTexture, its data and readable arguments.
  std::map<std::string, gfx::RecordedCall> parameters;

  // The parameter's floats (a matrix, an array); empty when it was not set.
  std::vector<float> Floats(const std::string& parameter) const;
  // The texture label a SetTexture gave the parameter; "" when not set.
  std::string Texture(const std::string& parameter) const;
  // The state's value name, "" when the record did not set it.
  std::string RenderState(const std::string& state) const;
};

// A matrix's 16 floats, as DrawState::Floats gives a matrix parameter.
template <typename M>
std::vector<float> FloatsOf(const M& matrix) {
  return {matrix.Data(), matrix.Data() + 16};
}

// One entry per draw, in order.
std::vector<DrawState> DrawStates(const std::vector<gfx::RecordedCall>& calls);

}  // namespace gfxtest
