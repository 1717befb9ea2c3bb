/*
 * Answers lookups on a parsed effect: sizes and names of its types, and the place of a parameter,
 * technique or annotation by name. Searches are linear, compare case and give the first match.
 */
#include "platform/gfx/effect_desc.h"

namespace gfx {

uint32_t ComponentCount(ParamType type) {
  switch (type) {
    case ParamType::Float: return 1;
    case ParamType::Vec2: return 2;
    case ParamType::Vec3: return 3;
    case ParamType::Vec4: return 4;
    case ParamType::Mat4: return 16;
    case ParamType::Int: return 1;
    case ParamType::Texture: return 0;
  }
  // Reached only by a value outside the enumeration; with no default label, compilers can warn
  // when a new type lacks a case.
  return 0;
}

const char* GlslTypeName(ParamType type) {
  switch (type) {
    case ParamType::Float: return "float";
    case ParamType::Vec2: return "vec2";
    case ParamType::Vec3: return "vec3";
    case ParamType::Vec4: return "vec4";
    case ParamType::Mat4: return "mat4";
    case ParamType::Int: return "int";
    case ParamType::Texture: return "texture";
  }
  return "";
}

const char* SemanticName(Semantic semantic) {
  // Indexed by Semantic, so the order must follow that enumeration: four named entries, then eight
  // TEXCOORDn, where TexCoord0 + 3 is entry 7.
  static const char* const names[] = {"POSITION",  "COLOR0",    "COLOR1",    "NORMAL",
                                      "TEXCOORD0", "TEXCOORD1", "TEXCOORD2", "TEXCOORD3",
                                      "TEXCOORD4", "TEXCOORD5", "TEXCOORD6", "TEXCOORD7"};
  const auto index = static_cast<uint32_t>(semantic);
  return index < static_cast<uint32_t>(Semantic::Count) ? names[index] : "?";
}

int EffectDesc::FindParameter(std::string_view name) const {
  for (size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].name == name) return static_cast<int>(i);
  return -1;
}

int EffectDesc::FindTechnique(std::string_view name) const {
  for (size_t i = 0; i < techniques.size(); ++i)
    if (techniques[i].name == name) return static_cast<int>(i);
  return -1;
}

// An empty result tells a missing annotation from one given as 0.
std::optional<float> PassInfo::FloatAnnotation(std::string_view annotation) const {
  for (const Annotation& a : annotations)
    if (a.name == annotation) return a.value;
  return std::nullopt;
}

}  // namespace gfx
