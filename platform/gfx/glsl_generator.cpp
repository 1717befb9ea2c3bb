/*
 * Builds the vertex and fragment shader text of one pass by appending pieces in the order GLSL
 * needs: version line, shared block and helpers, uniforms, the effect's own code, the stage
 * function, then a generated main that calls it. The pixel stage goes to both builders, because
 * the vertex shader writes just the varyings that stage reads. Both sides name a varying by its
 * semantic and declare it vec4, so they link whatever width the effect's parameters have. #line
 * directives mark generated text as source string 1 and effect text as string 0, so compile errors
 * point to the right place.
 */
#include "platform/gfx/glsl_generator.h"

#include <array>
#include <initializer_list>
#include <string_view>

#include "platform/gfx/vertex_format.h"

namespace gfx {
namespace {

// The two vec4 members sit at std140 offsets 0 and 16, the same places as the two float[4] arrays
// of DeviceBlock, so a change to one needs the same change in the other. GLSL has no saturate of
// its own; the overloads supply it to effect code.
const char* const kPrelude = R"(layout(std140) uniform kv_Device {
  vec4 kv_Target;     // width, height, 1 / width, 1 / height of the bound target
  vec4 kv_AlphaTest;  // enabled, comparison, reference 0..255
};
float saturate(float x) { return clamp(x, 0.0, 1.0); }
vec2 saturate(vec2 x) { return clamp(x, 0.0, 1.0); }
vec3 saturate(vec3 x) { return clamp(x, 0.0, 1.0); }
vec4 saturate(vec4 x) { return clamp(x, 0.0, 1.0); }
)";

// Clip-space position as the program computes it (pixel centres on whole
// numbers, +y up, depth 0..1) to what GL rasterises the same way: half a
// pixel right and down, and y flipped so that the top row is row 0 in
// memory. The flip is done here rather than by an upper-left clip origin
// because GL then also flips its tie rule, and edges through pixel centres
// would give their pixels to the wrong side.
const char* const kVertexHelpers = R"(vec4 kv_Widen(float v) { return vec4(v, 0.0, 0.0, 1.0); }
vec4 kv_Widen(vec2 v) { return vec4(v, 0.0, 1.0); }
vec4 kv_Widen(vec3 v) { return vec4(v, 1.0); }
vec4 kv_Widen(vec4 v) { return v; }
vec4 kv_ToClip(vec4 p) {
  p.x += p.w * kv_Target.z;
  p.y = p.w * kv_Target.w - p.y;
#ifdef KV_EMULATE_CLIP
  p.z = 2.0 * p.z - p.w;
#endif
  return p;
}
)";

// Alpha is rounded to a whole step of 0..255 before comparing, which makes the equality cases
// meaningful: 0.5 becomes floor(127.5 + 0.5) = 128 and equals a reference of 128. A comparison
// value outside 0..6 passes.
const char* const kFragmentHelpers = R"(bool kv_AlphaPasses(float alpha) {
  float a = floor(clamp(alpha, 0.0, 1.0) * 255.0 + 0.5);
  float r = kv_AlphaTest.z;
  int f = int(kv_AlphaTest.y);
  if (f == 0) return false;
  if (f == 1) return a < r;
  if (f == 2) return a == r;
  if (f == 3) return a <= r;
  if (f == 4) return a > r;
  if (f == 5) return a != r;
  if (f == 6) return a >= r;
  return true;
}
)";

// Appends the parts in order (one growing string rather than temporaries).
void Add(std::string& out, std::initializer_list<std::string_view> parts) {
  // The views may point into temporaries such as std::to_string results; those live until the end
  // of the caller's full expression, which covers this loop. A part must not view out itself,
  // since append may move its storage.
  for (std::string_view part : parts) out.append(part);
}

std::string Varying(Semantic s) {
  std::string name = "kv_v_";
  name += SemanticName(s);
  return name;
}

// Cuts a vec4 varying down to the type the stage parameter declares: type "vec2" turns kv_v_X into
// kv_v_X.xy. Other type names get the value unchanged, which is right for vec4.
std::string Narrow(const std::string& value, const std::string& type) {
  if (type == "float") return value + ".x";
  if (type == "vec2") return value + ".xy";
  if (type == "vec3") return value + ".xyz";
  return value;
}

int AttributeLocation(Semantic s) {
  switch (s) {
    case Semantic::Position: return kAttribPosition;
    case Semantic::Colour0: return kAttribColour;
    case Semantic::Normal: return kAttribNormal;
    case Semantic::TexCoord0: return kAttribTexCoord0;
    default: break;
  }
  // The second coordinate set is taken as the value right after TexCoord0, so the enum must keep
  // the sets consecutive; VertexShader indexes with the same + 1. -1 means the semantic has no
  // fixed location.
  return s == static_cast<Semantic>(static_cast<uint32_t>(Semantic::TexCoord0) + 1) ? static_cast<int>(kAttribTexCoord1) : -1;
}

// The version directive has to come before all other code, and the define before kVertexHelpers,
// whose #ifdef reads it.
std::string Common(const EffectDesc& desc, bool emulateClip) {
  std::string out = "#version 330 core\n";
  if (emulateClip) out += "#define KV_EMULATE_CLIP 1\n";
  Add(out, {"#line 1 1\n", kPrelude});
  for (const ParameterDesc& p : desc.parameters) {
    // Texture parameters get no uniform; shader code reaches textures through the sampler2D
    // uniforms declared after this loop.
    if (p.type == ParamType::Texture) continue;
    Add(out, {"uniform ", GlslTypeName(p.type), " ", p.name});
    if (p.arraySize) Add(out, {"[", std::to_string(p.arraySize), "]"});
    out += ";\n";
  }
  for (const SamplerDesc& s : desc.samplers) Add(out, {"uniform sampler2D ", s.name, ";\n"});
  return out;
}

std::string Code(const EffectDesc& desc) {
  std::string out;
  for (const CodeChunk& c : desc.code) Add(out, {"#line ", std::to_string(c.line), " 0\n", c.text, "\n"});
  return out;
}

std::string StageFunction(const StageDesc& stage) {
  std::string out;
  Add(out, {"void ", stage.name, "("});
  for (size_t i = 0; i < stage.params.size(); ++i) {
    const StageParam& p = stage.params[i];
    Add(out, {i ? ", " : "", p.output ? "out " : "in ", p.type, " ", p.name});
  }
  // The signature is generated, so the numbering is reset after it to make the body count from
  // bodyLine.
  Add(out, {")\n#line ", std::to_string(stage.bodyLine), " 0\n", stage.body, "\n"});
  return out;
}

std::string VertexShader(const EffectDesc& desc, const StageDesc* stage, const StageDesc& pixel, bool emulateClip) {
  std::string out = Common(desc, emulateClip);
  Add(out, {kVertexHelpers, Code(desc)});
  // An entry left empty means the vertex stage does not write that semantic.
  std::array<std::string, static_cast<size_t>(Semantic::Count)> written;  // expression per varying
  std::string body;
  if (stage) {
    Add(out, {StageFunction(*stage), "#line 1 1\n"});
    std::string call = stage->name + "(";
    for (size_t i = 0; i < stage->params.size(); ++i) {
      const StageParam& p = stage->params[i];
      std::string arg;
      if (p.output) {
        // Outputs land in locals numbered by parameter position, so the third parameter, if an
        // output, is kv_o2. Position is kept out of the varyings and goes to gl_Position below.
        arg = "kv_o" + std::to_string(i);
        Add(body, {"  ", p.type, " ", arg, ";\n"});
        if (p.semantic != Semantic::Position) {
          std::string& value = written[static_cast<size_t>(p.semantic)];
          Add(value, {"kv_Widen(", arg, ")"});
        }
      } else {
        Add(arg, {"kv_a_", SemanticName(p.semantic)});
        Add(out, {"layout(location = ", std::to_string(AttributeLocation(p.semantic)), ") in ", p.type, " ", arg,
                  ";\n"});
      }
      Add(call, {i ? ", " : "", arg});
    }
    // The call must come before the lines that read the kv_o locals, since it is what fills them.
    Add(body, {"  ", call, ");\n"});
    for (size_t i = 0; i < stage->params.size(); ++i)
      if (stage->params[i].output && stage->params[i].semantic == Semantic::Position)
        Add(body, {"  gl_Position = kv_ToClip(kv_o", std::to_string(i), ");\n"});
  } else {
    // Pre-transformed: x, y in target pixels, z depth, w = 1/w; colour and
    // the two texture coordinate sets go to the pixel stage as they are.
    out += "#line 1 1\n";
    out += "layout(location = 0) in vec4 kv_a_POSITION;\n";
    out += "layout(location = 1) in vec4 kv_a_COLOR0;\n";
    out += "layout(location = 3) in vec2 kv_a_TEXCOORD0;\n";
    out += "layout(location = 4) in vec2 kv_a_TEXCOORD1;\n";
    body += "  vec4 p = kv_a_POSITION;\n";
    body += "  float w = p.w != 0.0 ? 1.0 / p.w : 1.0;\n";
    // On a target 640 wide, x = 320 gives 320 * 2 / 640 - 1 = 0, the middle, and x = 0 gives -1.
    // kv_ToClip then adds half a pixel, so whole numbers fall on pixel centres.
    body += "  vec4 clip = vec4(p.x * 2.0 * kv_Target.z - 1.0, 1.0 - p.y * 2.0 * kv_Target.w, p.z, 1.0);\n";
    // GL divides by w again, so the position is unchanged, but the varyings are interpolated with
    // perspective.
    body += "  gl_Position = kv_ToClip(clip * w);\n";
    written[static_cast<size_t>(Semantic::Colour0)] = "kv_a_COLOR0";
    written[static_cast<size_t>(Semantic::TexCoord0)] = "kv_Widen(kv_a_TEXCOORD0)";
    written[static_cast<size_t>(Semantic::TexCoord0) + 1] = "kv_Widen(kv_a_TEXCOORD1)";
  }
  for (const StageParam& p : pixel.params) {
    if (p.output) continue;
    const std::string& value = written[static_cast<size_t>(p.semantic)];
    const std::string varying = Varying(p.semantic);
    Add(out, {"out vec4 ", varying, ";\n"});
    // A varying the pixel stage reads but the vertex stage does not write is set to zero; without
    // a matching output the program would not link.
    Add(body, {"  ", varying, " = ", value.empty() ? std::string_view("vec4(0.0)") : std::string_view(value), ";\n"});
  }
  Add(out, {"void main() {\n", body, "}\n"});
  return out;
}

std::string FragmentShader(const EffectDesc& desc, const StageDesc& stage, bool emulateClip) {
  std::string out = Common(desc, emulateClip);
  Add(out, {kFragmentHelpers, Code(desc), StageFunction(stage), "#line 1 1\n"});
  std::string body;
  std::string call = stage.name + "(";
  std::string result;
  for (size_t i = 0; i < stage.params.size(); ++i) {
    const StageParam& p = stage.params[i];
    std::string arg;
    if (p.output) {
      result = "kv_o" + std::to_string(i);
      Add(body, {"  vec4 ", result, ";\n"});
      arg = result;
    } else {
      Add(out, {"in vec4 ", Varying(p.semantic), ";\n"});
      arg = Narrow(Varying(p.semantic), p.type);
    }
    Add(call, {i ? ", " : "", arg});
  }
  out += "layout(location = 0) out vec4 kv_FragColor;\n";
  Add(body, {"  ", call, ");\n"});
  // Core profile GL has no fixed alpha test, so it is done here on the stage's own result. Its
  // settings come from the uniform block, so changing them needs no new shader.
  Add(body, {"  if (kv_AlphaTest.x != 0.0 && !kv_AlphaPasses(", result, ".a)) discard;\n"});
  Add(body, {"  kv_FragColor = ", result, ";\n"});
  Add(out, {"void main() {\n", body, "}\n"});
  return out;
}

}  // namespace

GlslSources GenerateGlsl(const EffectDesc& desc, const PassDesc& pass, bool emulateClip) {
  // pixelStage is used as an index without a check and must be valid; a negative vertexStage
  // selects the built-in stage for pre-transformed vertices.
  const StageDesc& pixel = desc.stages[static_cast<size_t>(pass.pixelStage)];
  const StageDesc* vertex = pass.vertexStage >= 0 ? &desc.stages[static_cast<size_t>(pass.vertexStage)] : nullptr;
  return {VertexShader(desc, vertex, pixel, emulateClip), FragmentShader(desc, pixel, emulateClip)};
}

}  // namespace gfx
