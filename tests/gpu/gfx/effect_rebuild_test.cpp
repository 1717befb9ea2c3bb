// An effect compiled again from a changed file, in place: what its users set
// on it before stays, the new passes draw, and a file that does not compile
// changes nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/gfx/gpu_fixture.h"

namespace gfxtest {
namespace {

constexpr uint32_t W = kBackBufferWidth;
constexpr uint32_t H = kBackBufferHeight;

// The colour parameter is set once by the test, as effects set what does not
// change once; the pass says what is drawn from it.
std::string ColourEffect(const std::string& parameter, const std::string& result, const std::string& technique = "Fill") {
  return parameter + "\npixel Paint(in vec4 colour : COLOR0, out vec4 result : COLOR0) { result = " + result +
         "; }\ntechnique " + technique + " { pass p0 { pixel = Paint; } }\n";
}

const std::string kColour = "uniform vec4 g_Colour = {0.0, 1.0, 0.0, 1.0};";

class EffectRebuildTest : public GpuTest {
 protected:
  // The whole back buffer with the technique selected on the effect, not
  // selected again here; the pixel at the centre.
  uint32_t Fill(gfx::Effect& effect) {
    Device().Clear(gfx::kClearTarget, 0xFF000000, 1.0f);
    Device().SetVertexDeclaration(screenLayout);
    const VertexPosTCol quad[4] = {{0, 0, 0, 1, 0xFFFFFFFF}, {W, 0, 0, 1, 0xFFFFFFFF}, {0, H, 0, 1, 0xFFFFFFFF},
                                   {W, H, 0, 1, 0xFFFFFFFF}};
    DrawEveryPass(Device(), effect, gfx::PrimitiveType::TriangleStrip, 2, quad, sizeof(VertexPosTCol));
    return Pixel(Read(), W / 2, H / 2);
  }
};

TEST_F(EffectRebuildTest, TheNewPassesDrawWithWhatWasSetBefore) {
  struct Case {
    const char* name;
    std::string source;
    uint32_t expected;  // drawn after the rebuild, from g_Colour set to red before it
  };
  const Case cases[] = {
      {"a changed pass", ColourEffect(kColour, "g_Colour.bgra"), 0xFF0000FF},
      {"the same parameter with another default", ColourEffect("uniform vec4 g_Colour = {0.0, 0.0, 1.0, 1.0};", "g_Colour"),
       0xFFFF0000},
      {"the parameter of another type", ColourEffect("uniform vec3 g_Colour = {0.0, 0.0, 1.0};", "vec4(g_Colour, 1.0)"),
       0xFF0000FF},
      {"a new parameter", ColourEffect(kColour + "\nuniform float g_Part = 0.4;", "vec4(g_Colour.rgb * g_Part, 1.0)"),
       0xFF660000},
  };
  for (const Case& c : cases) {
    std::shared_ptr<gfx::Effect> effect = Compile(ColourEffect(kColour, "g_Colour"));
    ASSERT_NE(effect, nullptr);
    ASSERT_TRUE(effect->SetTechnique("Fill"));
    const float red[4] = {1, 0, 0, 1};
    ASSERT_TRUE(effect->SetFloatArray("g_Colour", red, 4));
    ASSERT_EQ(Fill(*effect), 0xFFFF0000u) << c.name << ": before";
    std::string error;
    ASSERT_TRUE(effect->Rebuild(c.source, &error)) << c.name << ": " << error;
    EXPECT_EQ(Fill(*effect), c.expected) << c.name;
  }
}

TEST_F(EffectRebuildTest, AFileThatDoesNotCompileChangesNothingAndSaysWhy) {
  struct Case {
    const char* name;
    std::string source;
    const char* says;
  };
  const Case cases[] = {
      {"a stage that does not compile", ColourEffect(kColour, "g_Colour +"), "test.fx:"},
      {"no technique", kColour, "no technique"},
      {"empty", "", "no technique"},
  };
  for (const Case& c : cases) {
    std::shared_ptr<gfx::Effect> effect = Device().CreateEffect(ColourEffect(kColour, "g_Colour"), "test.fx");
    ASSERT_NE(effect, nullptr);
    ASSERT_TRUE(effect->SetTechnique("Fill"));
    std::string error;
    EXPECT_FALSE(effect->Rebuild(c.source, &error)) << c.name;
    EXPECT_NE(error.find(c.says), std::string::npos) << c.name << ": " << error;
    EXPECT_EQ(Fill(*effect), 0xFF00FF00u) << c.name << ": the old passes draw";
    EXPECT_NE(effect->GetPass("Fill", 0), nullptr) << c.name;
  }
}

TEST_F(EffectRebuildTest, TheTechniqueStaysSelectedByName) {
  std::shared_ptr<gfx::Effect> effect = Compile(ColourEffect(kColour, "g_Colour"));
  ASSERT_NE(effect, nullptr);
  ASSERT_TRUE(effect->SetTechnique("Fill"));
  std::string error;
  // Another technique first in the file: the one selected is found by name.
  ASSERT_TRUE(effect->Rebuild(ColourEffect(kColour, "vec4(1.0)", "Other") +
                                  "pixel Blue(out vec4 result : COLOR0) { result = vec4(0.0, 0.0, 1.0, 1.0); }\n"
                                  "technique Fill { pass p0 { pixel = Blue; } }\n",
                              &error))
      << error;
  EXPECT_EQ(Fill(*effect), 0xFF0000FFu);
  // Gone from the file: none is selected, as for an unknown name.
  ASSERT_TRUE(effect->Rebuild(ColourEffect(kColour, "g_Colour", "Other"), &error)) << error;
  uint32_t passes = 1;
  EXPECT_FALSE(effect->Begin(&passes));
  EXPECT_EQ(passes, 0u);
}

}  // namespace
}  // namespace gfxtest
