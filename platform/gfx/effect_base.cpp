/*
 * Holds an effect's parameter values, its selected technique and the bracket of calls around its
 * passes, and leaves programs and device access to a backend through virtual calls. Setters only
 * write into values and raise a version; the backend gets its turn when BeginPass calls ApplyPass.
 * The entries of values run parallel to desc.parameters, so one index serves both. The order is
 * SetTechnique, Begin, BeginPass and EndPass for each pass, then End; begun and inPass make Begin
 * and BeginPass refuse calls that break it.
 */
#include "platform/gfx/effect_base.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "platform/gfx/effect_parser.h"

namespace gfx {

EffectBase::EffectBase(std::string effectName, EffectDesc description)
    : name(std::move(effectName)), desc(std::move(description)) {
  // Each entry starts as the file's default, which the parser has already sized to the whole
  // parameter, so the setters write in place and never resize.
  values.resize(desc.parameters.size());
  for (size_t i = 0; i < values.size(); ++i) values[i].floats = desc.parameters[i].values;
}

bool EffectBase::SetTechnique(std::string_view techniqueName) {
  technique = desc.FindTechnique(techniqueName);
  return technique >= 0;
}

// Mat4 passes this filter with the float and vector types, so SetFloat on a matrix writes its
// first element. Textures and ints give null.
EffectBase::Value* EffectBase::FloatValue(std::string_view parameter) {
  const int index = desc.FindParameter(parameter);
  if (index < 0) return nullptr;
  const ParamType type = desc.parameters[static_cast<size_t>(index)].type;
  if (type == ParamType::Texture || type == ParamType::Int) return nullptr;
  return &values[static_cast<size_t>(index)];
}

bool EffectBase::SetMatrix(std::string_view parameter, const float* matrix16) {
  const int index = desc.FindParameter(parameter);
  if (index < 0 || desc.parameters[static_cast<size_t>(index)].type != ParamType::Mat4 || !matrix16) return false;
  Value& v = values[static_cast<size_t>(index)];
  std::memcpy(v.floats.data(), matrix16, 16 * sizeof(float));
  ++v.version;
  return true;
}

bool EffectBase::SetFloat(std::string_view parameter, float value) {
  Value* v = FloatValue(parameter);
  if (!v) return false;
  v->floats[0] = value;
  ++v->version;
  return true;
}

bool EffectBase::SetFloatArray(std::string_view parameter, const float* source, uint32_t count) {
  Value* v = FloatValue(parameter);
  if (!v || (!source && count > 0)) return false;
  // A longer source is cut: 40 floats for a vec2[15] copy 30. A shorter one leaves the remaining
  // components as they were.
  const size_t n = std::min<size_t>(count, v->floats.size());
  std::copy(source, source + n, v->floats.begin());
  ++v->version;
  return true;
}

bool EffectBase::SetTexture(std::string_view parameter, const std::shared_ptr<Texture>& texture) {
  const int index = desc.FindParameter(parameter);
  if (index < 0 || desc.parameters[static_cast<size_t>(index)].type != ParamType::Texture) return false;
  Value& v = values[static_cast<size_t>(index)];
  // Shares ownership, so the texture stays alive while it is set here. A null pointer is stored
  // like any other.
  v.texture = texture;
  ++v.version;
  return true;
}

bool EffectBase::Begin(uint32_t* passCount) {
  if (passCount) *passCount = 0;
  if (technique < 0 || begun) return false;
  const TechniqueDesc& t = desc.techniques[static_cast<size_t>(technique)];
  // Reads every state that any pass of the technique sets, before the first pass writes one. A
  // state set by two passes is saved once, so End writes it back once.
  saved.clear();
  for (const PassDesc& pass : t.passes)
    for (const StateSetting& s : pass.states)
      if (std::none_of(saved.begin(), saved.end(), [&](const StateSetting& x) { return x.state == s.state; }))
        saved.push_back({s.state, ReadDeviceState(s.state)});
  begun = true;
  if (passCount) *passCount = static_cast<uint32_t>(t.passes.size());
  return true;
}

bool EffectBase::BeginPass(uint32_t pass) {
  if (!begun || inPass) return false;
  const TechniqueDesc& t = desc.techniques[static_cast<size_t>(technique)];
  if (pass >= t.passes.size()) return false;
  // The backend goes first: if it fails, no state has been written here and inPass stays false, so
  // the caller may try another pass.
  if (!ApplyPass(static_cast<uint32_t>(technique), pass)) return false;
  for (const StateSetting& s : t.passes[pass].states) WriteDeviceState(s.state, s.value);
  inPass = true;
  return true;
}

// Touches no device state: what the pass set stays until a later pass sets it again or End
// restores it.
void EffectBase::EndPass() { inPass = false; }

void EffectBase::End() {
  if (!begun) return;
  // Also valid with a pass still open, since inPass is cleared below.
  for (const StateSetting& s : saved) WriteDeviceState(s.state, s.value);
  saved.clear();
  ReleasePasses();
  begun = false;
  inPass = false;
}

// The pointer leads into desc, so it must not be kept across a Rebuild, which replaces desc.
const PassInfo* EffectBase::GetPass(std::string_view techniqueName, uint32_t index) const {
  const int t = desc.FindTechnique(techniqueName);
  if (t < 0) return nullptr;
  const auto& passes = desc.techniques[static_cast<size_t>(t)].passes;
  return index < passes.size() ? &passes[index].info : nullptr;
}

const PassInfo* EffectBase::GetPassByName(std::string_view techniqueName, std::string_view pass) const {
  const int t = desc.FindTechnique(techniqueName);
  if (t < 0) return nullptr;
  for (const PassDesc& p : desc.techniques[static_cast<size_t>(t)].passes)
    if (p.info.name == pass) return &p.info;
  return nullptr;
}

bool EffectBase::Rebuild(std::string_view source, std::string* error) {
  std::optional<EffectDesc> newer = ParseEffect(source, name, error);
  // The two steps that can fail come first, while desc, values and technique are still untouched.
  if (!newer || !ReplacePasses(*newer, error)) return false;
  std::vector<Value> kept(newer->parameters.size());
  for (size_t i = 0; i < kept.size(); ++i) {
    const ParameterDesc& parameter = newer->parameters[i];
    kept[i].floats = parameter.values;
    const int before = desc.FindParameter(parameter.name);
    if (before < 0) continue;
    const Value& value = values[static_cast<size_t>(before)];
    // The size test catches a changed array length: a vec2[15] that became vec2[8] has 30 floats
    // against 16 and takes the new default. A parameter that passes keeps its old value even if it
    // was never set, so a new default in the file does not show.
    if (desc.parameters[static_cast<size_t>(before)].type != parameter.type || value.floats.size() != kept[i].floats.size())
      continue;
    kept[i].floats = value.floats;
    kept[i].texture = value.texture;
  }
  // Must run before desc is overwritten, as the name is read from the old one. A technique the new
  // file lacks gives -1, and Begin then fails.
  if (technique >= 0) technique = newer->FindTechnique(desc.techniques[static_cast<size_t>(technique)].name);
  desc = std::move(*newer);
  values = std::move(kept);
  return true;
}

}  // namespace gfx
