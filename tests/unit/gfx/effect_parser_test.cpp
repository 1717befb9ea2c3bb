// The effect file format as parsed: what a complete file turns into, and
// the errors malformed files give.
#include <gtest/gtest.h>

#include "platform/gfx/effect_parser.h"

namespace gfx {
namespace {

// Feeds effect source text to ParseEffect and checks both outcomes. One complete file must turn
// into a description whose parameters, samplers, plain code, stages and techniques are compared
// field by field. A table of faulty files must give no description and an error that starts with
// file name, line and fault. Line numbers are part of what is checked, so moving a line in the
// sources below changes the expected values.
const char* const kComplete = R"(// A file with one of everything.
uniform mat4 g_mProj;
uniform float g_fAlpha = 1;
uniform vec3 g_vLight = {-0.5, 0.25, -0.25f};
uniform vec2 g_vOffsets[2] = {1, 2, 3, 4};
uniform int g_NumKnots = 4;
uniform texture g_txScene;

sampler g_samScene {
  texture = g_txScene;
  MinFilter = point; MagFilter = LINEAR; MipFilter = linear;
  AddressU = wrap; AddressV = clamp;
}

#define HALF 0.5
float Half(float x) { return x * HALF; /* } inside a comment */ }

vertex VS(in vec4 position : POSITION, vec3 normal : NORMAL, out vec4 p : POSITION, out vec3 n : TEXCOORD1) {
  p = g_mProj * position;
  n = normal;
}

pixel PS(in vec3 n : TEXCOORD1, out vec4 colour : COLOR) {
  colour = vec4(n, g_fAlpha);
}

technique Scene {
  pass p0 { vertex = VS; pixel = PS; }
}
technique PostProcess {
  pass Down {
    pixel = PS;
    annotation fScaleX = 0.25;
    ZEnable = false;
    CullMode = none;
    AlphaRef = 16;
    SrcBlend = one;
  }
  pass Up { vertex = none; pixel = PS; annotation fScaleY = 4; }
}
)";

TEST(EffectParser, ACompleteFileTurnsIntoItsDescription) {
  std::string error;
  // The file name passed here only labels messages; the source comes from the string.
  std::optional<EffectDesc> parsed = ParseEffect(kComplete, "complete.fx", &error);
  // Has to be a fatal check, since the next line dereferences the optional; on failure it prints
  // the parser's own message.
  ASSERT_TRUE(parsed) << error;
  const EffectDesc& d = *parsed;

  ASSERT_EQ(d.parameters.size(), 6u);
  EXPECT_EQ(d.parameters[0].type, ParamType::Mat4);
  // A mat4 holds 16 floats, so a parameter without a default still has a full-sized value list.
  EXPECT_EQ(d.parameters[0].values, std::vector<float>(16, 0.0f)) << "no default: zeros";
  EXPECT_EQ(d.parameters[1].values, std::vector<float>{1.0f});
  // The source writes the last number as -0.25f; the suffix is accepted and dropped.
  EXPECT_EQ(d.parameters[2].values, (std::vector<float>{-0.5f, 0.25f, -0.25f}));
  EXPECT_EQ(d.parameters[3].arraySize, 2u);
  // Array values are stored flat: two vec2 elements give 2 * 2 = 4 floats, in source order.
  EXPECT_EQ(d.parameters[3].values, (std::vector<float>{1, 2, 3, 4}));
  EXPECT_EQ(d.parameters[4].type, ParamType::Int);
  EXPECT_EQ(d.parameters[5].type, ParamType::Texture);
  EXPECT_EQ(d.parameters[5].line, 7);

  ASSERT_EQ(d.samplers.size(), 1u);
  const SamplerDesc& s = d.samplers[0];
  EXPECT_EQ(s.texture, "g_txScene");
  EXPECT_EQ(s.minFilter, Filter::Point);
  // Written LINEAR in the source and linear for the mip filter; both spellings give the same
  // value.
  EXPECT_EQ(s.magFilter, Filter::Linear);
  EXPECT_EQ(s.mipFilter, Filter::Linear);
  EXPECT_EQ(s.addressU, Address::Wrap);
  EXPECT_EQ(s.addressV, Address::Clamp);

  // A preprocessor line and a function are kept as separate pieces, each with its own starting
  // line, so there are two here.
  ASSERT_EQ(d.code.size(), 2u);
  EXPECT_EQ(d.code[0].text, "#define HALF 0.5");
  EXPECT_EQ(d.code[1].line, 16);
  EXPECT_NE(d.code[1].text.find("inside a comment */ }"), std::string::npos) << "the brace in the comment is text";

  ASSERT_EQ(d.stages.size(), 2u);
  // VS uses POSITION for an input and for an output, so a semantic may appear once in each
  // direction.
  const StageDesc& vs = d.stages[0];
  EXPECT_EQ(vs.kind, StageKind::Vertex);
  ASSERT_EQ(vs.params.size(), 4u);
  EXPECT_FALSE(vs.params[1].output) << "in is the default";
  EXPECT_EQ(vs.params[1].semantic, Semantic::Normal);
  EXPECT_TRUE(vs.params[3].output);
  // TEXCOORD1 is reached by adding 1 to TexCoord0, which relies on the texture coordinate
  // semantics being consecutive in the enum.
  EXPECT_EQ(vs.params[3].semantic, static_cast<Semantic>(static_cast<uint32_t>(Semantic::TexCoord0) + 1));
  EXPECT_EQ(d.stages[1].params[1].semantic, Semantic::Colour0) << "COLOR means COLOR0";
  EXPECT_EQ(vs.bodyLine, 18);
  // The body text keeps its outer braces, so it can be used as a complete GLSL block.
  EXPECT_EQ(vs.body.front(), '{');
  EXPECT_EQ(vs.body.back(), '}');

  ASSERT_EQ(d.techniques.size(), 2u);
  // The result is a zero-based position in techniques; PostProcess is declared second, hence 1.
  EXPECT_EQ(d.FindTechnique("PostProcess"), 1);
  const auto& passes = d.techniques[1].passes;
  ASSERT_EQ(passes.size(), 2u);
  EXPECT_EQ(passes[0].info.name, "Down");
  // Stage fields are indices into d.stages, with -1 for no stage. Down leaves out its vertex
  // setting and Up writes none; both end as -1.
  EXPECT_EQ(passes[0].vertexStage, -1);
  // PS is the second stage in the file, so its index is 1, counted over vertex and pixel stages
  // together.
  EXPECT_EQ(passes[0].pixelStage, 1);
  EXPECT_EQ(passes[0].info.FloatAnnotation("fScaleX"), 0.25f);
  // A missing annotation gives an empty optional, so a caller can tell it from one written as 0.
  EXPECT_EQ(passes[0].info.FloatAnnotation("fScaleY"), std::nullopt);
  // Down has six settings, but the pixel stage and the annotation are stored elsewhere, which
  // leaves four render states in source order.
  ASSERT_EQ(passes[0].states.size(), 4u);
  EXPECT_EQ(passes[0].states[0].state, RenderState::ZEnable);
  // State values are plain uint32_t whatever their kind: false is 0, enum names become their enum
  // value and AlphaRef keeps its number.
  EXPECT_EQ(passes[0].states[0].value, 0u);
  EXPECT_EQ(passes[0].states[1].value, static_cast<uint32_t>(Cull::None));
  EXPECT_EQ(passes[0].states[2].value, 16u);
  EXPECT_EQ(passes[0].states[3].value, static_cast<uint32_t>(Blend::One));
  EXPECT_EQ(passes[1].vertexStage, -1) << "vertex = none";
  EXPECT_EQ(passes[1].info.FloatAnnotation("fScaleY"), 4.0f);
  EXPECT_EQ(d.techniques[0].passes[0].vertexStage, 0);
}

TEST(EffectParser, MalformedFilesNameTheLineAndTheFault) {
  const std::string pixel = "pixel P(out vec4 c : COLOR0) { c = vec4(1.0); }\n";
  const std::string technique = "technique T { pass p { pixel = P; } }\n";
  struct Case {
    std::string source;
    const char* expected;  // the start of the message
  };
  const Case cases[] = {
      {"", "bad.fx:1: no technique"},
      {pixel + "technique T { pass p { pixel = P; }\n", "bad.fx:3: expected 'pass'"},
      {"uniform float3 g_v;\n" + pixel + technique, "bad.fx:1: unknown parameter type 'float3'"},
      {"uniform vec3 g_v = {1, 2};\n" + pixel + technique, "bad.fx:1: default of 'g_v' has 2 values, expected 3"},
      {"uniform vec3 g_v = vec3(1, 2, 3);\n" + pixel + technique, "bad.fx:1: a default is a number or a list"},
      {"uniform int g_n = 1.5;\n" + pixel + technique, "bad.fx:1: default of int 'g_n' is not a whole number"},
      {"uniform texture g_t[2];\n" + pixel + technique, "bad.fx:1: a texture parameter cannot be an array"},
      {"\nsampler s { texture = g_t; }\n" + pixel + technique, "bad.fx:2: sampler 's' names 'g_t'"},
      {"uniform texture g_t;\nsampler s { texture = g_t; Filter = point; }\n" + pixel + technique,
       "bad.fx:2: unknown sampler setting 'Filter'"},
      {"uniform texture g_t;\nsampler s { texture = g_t; AddressU = border; }\n" + pixel + technique,
       "bad.fx:2: unknown address mode 'border'"},
      {"pixel P(out vec4 c : SV_Target) { }\n" + technique, "bad.fx:1: unknown semantic 'SV_Target'"},
      {"pixel P(out vec3 c : COLOR0) { }\n" + technique, "bad.fx:1: stage 'P': output COLOR0 must be vec4"},
      {"pixel P(in vec4 p : POSITION, out vec4 c : COLOR0) { }\n" + technique,
       "bad.fx:1: stage 'P': input POSITION is not available in a pixel stage"},
      {"vertex V(in vec4 p : POSITION, out vec4 c : COLOR0) { }\n" + pixel +
           "technique T { pass p { vertex = V; pixel = P; } }\n",
       "bad.fx:1: stage 'V': needs an output POSITION"},
      {"vertex V(in vec4 p : TEXCOORD3, out vec4 o : POSITION) { }\n" + pixel + technique,
       "bad.fx:1: stage 'V': input TEXCOORD3 is not available in a vertex stage"},
      {"pixel P(in vec4 a : COLOR0, in vec4 b : COLOR, out vec4 c : COLOR0) { }\n" + technique,
       "bad.fx:1: stage 'P': COLOR0 appears twice"},
      {pixel + "technique T { pass p { vertex = P; pixel = P; } }\n", "bad.fx:2: no vertex stage named 'P'"},
      {pixel + "technique T { pass p { ZEnable = maybe; pixel = P; } }\n",
       "bad.fx:2: unknown truth value (true or false) 'maybe'"},
      {pixel + "technique T { pass p { pixel = P; FogEnable = true; } }\n", "bad.fx:2: unknown pass setting 'FogEnable'"},
      {pixel + "technique T { pass p { pixel = P; ZEnable = true; zenable = false; } }\n",
       "bad.fx:2: state 'zenable' set twice"},
      {pixel + "technique T { pass p { pixel = P; AlphaRef = 300; } }\n", "bad.fx:2: AlphaRef is a whole number 0..255"},
      {pixel + "technique T { pass p { annotation fScaleX = 1; annotation fScaleX = 2; pixel = P; } }\n",
       "bad.fx:2: annotation 'fScaleX' given twice"},
      {pixel + "technique T { pass p { } }\n", "bad.fx:2: pass 'p' of 'T' has no pixel stage"},
      {pixel + "technique T { }\n", "bad.fx:2: technique 'T' has no pass"},
      {pixel + technique + technique, "bad.fx:3: technique 'T' is declared twice"},
      {pixel + "technique T { pass p { pixel = P; } pass p { pixel = P; } }\n",
       "bad.fx:2: pass 'p' appears twice in technique 'T'"},
      {"uniform float P;\n" + pixel + technique, "bad.fx:2: 'P' is declared twice"},
      {"uniform float kv_x;\n" + pixel + technique, "bad.fx:1: names starting with kv_ are reserved"},
      {"float f() { return (1.0; }\n" + pixel + technique, "bad.fx:1: unbalanced brackets in GLSL code"},
      {pixel + technique + "/* never closed", "bad.fx:3: unclosed comment"},
  };
  for (const Case& c : cases) {
    // Declared inside the loop so that a message from one case cannot satisfy the next.
    std::string error;
    EXPECT_FALSE(ParseEffect(c.source, "bad.fx", &error)) << c.source;
    // Only as many characters as expected holds are compared, so a message may go on after that.
    // An error that is too short or empty simply compares unequal.
    EXPECT_EQ(error.substr(0, std::string(c.expected).size()), c.expected) << c.source;
  }
}

}  // namespace
}  // namespace gfx
