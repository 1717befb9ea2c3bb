#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gfx/effect.h"
#include "platform/gfx/render_state.h"

namespace gfx {

// An effect file as parsed, before any backend compiles it.

enum class ParamType : uint32_t { Float, Vec2, Vec3, Vec4, Mat4, Int, Texture };
uint32_t ComponentCount(ParamType type);  // floats (or ints) per element; 0 for textures
const char* GlslTypeName(ParamType type);

struct ParameterDesc {
  std::string name;
  ParamType type;
  uint32_t arraySize = 0;      // 0: not an array
  std::vector<float> values;   // the default, all components, zeros when none was given
  int line = 0;

  uint32_t ElementCount() const { return arraySize == 0 ? 1 : arraySize; }
  uint32_t FloatCount() const { return ComponentCount(type) * ElementCount(); }
};

enum class Filter : uint32_t { None, Point, Linear };
enum class Address : uint32_t { Wrap, Clamp, Mirror };

struct SamplerDesc {
  std::string name;
  std::string texture;  // a texture parameter
  Filter minFilter = Filter::Point;
  Filter magFilter = Filter::Point;
  Filter mipFilter = Filter::None;
  Address addressU = Address::Wrap;
  Address addressV = Address::Wrap;
  int line = 0;
};

// Stage inputs and outputs are matched by semantic: vertex inputs with the
// vertex layout's elements, vertex outputs with pixel inputs.
enum class Semantic : uint32_t {
  Position,  // vertex input (also fed by pre-transformed positions) and vertex output
  Colour0,
  Colour1,
  Normal,
  TexCoord0,  // TexCoord0 + n for TEXCOORDn, n < 8
  Count = TexCoord0 + 8,
};
const char* SemanticName(Semantic semantic);

enum class StageKind : uint32_t { Vertex, Pixel };

struct StageParam {
  bool output = false;
  std::string type;  // float, vec2, vec3, vec4
  std::string name;
  Semantic semantic;
};

struct StageDesc {
  StageKind kind;
  std::string name;
  std::vector<StageParam> params;
  std::string body;  // the GLSL block, braces included
  int line = 0;      // of the name
  int bodyLine = 0;  // of the opening brace
};

struct StateSetting {
  RenderState state;
  uint32_t value;
};

struct PassDesc {
  PassInfo info;
  int vertexStage = -1;  // index into stages; -1: pre-transformed vertices
  int pixelStage = -1;
  std::vector<StateSetting> states;
  int line = 0;
};

struct TechniqueDesc {
  std::string name;
  std::vector<PassDesc> passes;
  int line = 0;
};

// Top-level GLSL outside our declarations (functions, constants, #define),
// shared by every stage.
struct CodeChunk {
  std::string text;
  int line = 0;
};

struct EffectDesc {
  std::vector<ParameterDesc> parameters;
  std::vector<SamplerDesc> samplers;
  std::vector<StageDesc> stages;
  std::vector<TechniqueDesc> techniques;
  std::vector<CodeChunk> code;

  int FindParameter(std::string_view name) const;
  int FindTechnique(std::string_view name) const;
};

}  // namespace gfx
