// The effect files of data/ as their users address them: every file
// compiles, and each offers the techniques, passes, pass annotations and
// parameters that the scenes and the post chain select by name.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/support/gfx/gpu_fixture.h"
#include "tests/support/shaders/data_files.h"

namespace shadertest {
namespace {

// Checks the effect files at two levels. One test loads whatever .fx files the data folder holds,
// so a new file is covered without an entry here. The other walks the table kFiles: for each file
// it selects the listed techniques, compares their passes and scale annotations, and then sets
// each listed parameter to a dummy value, taking the setter's result as proof that the name and
// type exist. Nothing is drawn. Names the table does not list are not reported, except for surplus
// passes of a listed technique.
class ShaderAssetsTest : public gfxtest::GpuTest {};

TEST_F(ShaderAssetsTest, EveryEffectFileCompiles) {
  const std::vector<std::string> files = DataFileNames(".fx");
  // With an empty list the loop below would pass without having loaded anything.
  EXPECT_FALSE(files.empty()) << "no effect files in " << DataFolder();
  for (const std::string& file : files) {
    SCOPED_TRACE(file);
    EXPECT_NE(LoadDataEffect(Device(), file), nullptr);
  }
}

struct ExpectedPass {
  const char* name;
  // Compared as optionals: an empty value matches only a pass that has no such annotation, so a
  // scale that appears unexpectedly fails too.
  std::optional<float> scaleX, scaleY;
};

// The order of passes is their index in the effect, and their number must be exact.
struct ExpectedTechnique {
  const char* name;
  std::vector<ExpectedPass> passes;
};

// Selects the setter that the test tries on a parameter.
enum class Kind { Matrix, Floats, Texture };

struct ExpectedParameter {
  const char* name;
  Kind kind;
  // The number of floats handed to SetFloatArray; it stays 0 for the other kinds, which do not
  // read it.
  uint32_t floats = 0;  // for Kind::Floats
};

struct ExpectedFile {
  const char* file;
  std::vector<ExpectedTechnique> techniques;
  std::vector<ExpectedParameter> parameters;
};

// This list and the next are copied into kFiles during static initialisation, which follows the
// order of definition, so they have to stay above it.
const std::vector<ExpectedParameter> kSourceOnly = {{"g_txSrcColor", Kind::Texture}};
const std::vector<ExpectedParameter> kSourceAndStep = {{"g_txSrcColor", Kind::Texture}, {"g_PixelRatio", Kind::Floats, 2}};

// One scale serves both axes, as with 0.25 for the reducing filter and 4 for the enlarging
// programs. Without an argument, both annotations are expected to be absent. The pass name can be
// given because case counts: PP_MotionBlur.fx spells it P0.
ExpectedTechnique PostProcess(std::optional<float> scale = std::nullopt, const char* pass = "p0") {
  return {"PostProcess", {{pass, scale, scale}}};
}

// A single-pass technique without scales needs only the pass name, since the optionals left out
// start empty. Float counts are totals over a whole array, such as 12 for g_Knots1.
const ExpectedFile kFiles[] = {
    {"Scene.fx",
     {{"RenderSceneOnePass", {{"p0"}}},
      {"RenderSceneMultiPasses", {{"p0"}, {"p1"}, {"p2"}, {"p3"}}},
      {"RenderNoLight", {{"p0"}}}},
     {{"g_mProj", Kind::Matrix},
      {"g_mModel", Kind::Matrix},
      {"g_mModelView", Kind::Matrix},
      {"g_mModelViewProj", Kind::Matrix},
      {"g_mModelViewProjLast", Kind::Matrix},
      {"g_txScene", Kind::Texture},
      {"g_fAlpha", Kind::Floats, 1},
      {"g_fFocalPlaneLength", Kind::Floats, 1},
      {"g_fSpecularStrength", Kind::Floats, 1},
      {"g_vSpecularColor", Kind::Floats, 3},
      {"g_vAmbientColor", Kind::Floats, 4},
      {"g_vDiffuseColor", Kind::Floats, 4},
      {"g_vLightDir", Kind::Floats, 3},
      {"g_vLightColor", Kind::Floats, 3}}},
    {"PP_ColorDownFilter4.fx", {PostProcess(0.25f)}, kSourceAndStep},
    {"PP_ColorBrightPass.fx", {PostProcess()}, {{"g_txSrcColor", Kind::Texture}, {"g_Luminance", Kind::Floats, 1}}},
    {"PP_ColorBloomH.fx", {PostProcess()},
     {{"g_txSrcColor", Kind::Texture}, {"g_PixelRatio", Kind::Floats, 2}, {"g_BloomScale", Kind::Floats, 1}}},
    {"PP_ColorBloomV.fx", {PostProcess()},
     {{"g_txSrcColor", Kind::Texture}, {"g_PixelRatio", Kind::Floats, 2}, {"g_BloomScale", Kind::Floats, 1}}},
    {"PP_ColorBlurV.fx", {PostProcess()}, kSourceAndStep},
    {"PP_ColorBlurH.fx", {PostProcess()}, kSourceAndStep},
    {"PP_ColorUpFilter4.fx", {PostProcess(4.0f)}, kSourceOnly},
    {"PP_ColorCombine4.fx", {PostProcess(4.0f)},
     {{"g_txSrcColor", Kind::Texture}, {"g_txSceneColor", Kind::Texture}}},
    {"pp_colorcombine.fx", {PostProcess()}, {{"g_txSrcColor", Kind::Texture}, {"g_txSceneColor", Kind::Texture}}},
    {"PP_DofCombine.fx", {PostProcess()},
     {{"g_txSrcColor", Kind::Texture},
      {"g_txSrcPosition", Kind::Texture},
      {"g_txSceneColor", Kind::Texture},
      {"g_fFocalPlane", Kind::Floats, 1},
      {"g_fFocalScale", Kind::Floats, 1}}},
    {"PP_ColorRadialBlur.fx", {PostProcess()}, kSourceAndStep},
    {"PP_MotionBlur.fx", {PostProcess(std::nullopt, "P0")},
     {{"g_txSrcColor", Kind::Texture},
      {"g_txSrcVelocity", Kind::Texture},
      {"g_txSrcVelocityLast", Kind::Texture},
      {"g_fPixelBlurConst", Kind::Floats, 1}}},
    {"FlatShaded.fx",
     {{"RenderFlatShaded", {{"p0"}}}, {"RenderFlatShadedTextured", {{"p0"}}}},
     {{"g_mProj", Kind::Matrix}, {"g_mView", Kind::Matrix}, {"g_mModel", Kind::Matrix}, {"g_txScene", Kind::Texture}}},
    {"Text.fx",
     {{"RenderSceneThreePasses", {{"p0"}}}},
     {{"g_mProj", Kind::Matrix},
      {"g_mView", Kind::Matrix},
      {"g_mModel", Kind::Matrix},
      {"g_mModelView", Kind::Matrix},
      {"g_fFocalPlaneLength", Kind::Floats, 1},
      {"g_vLightDir", Kind::Floats, 3},
      {"g_vAmbientColor", Kind::Floats, 4},
      {"g_vDiffuseColor", Kind::Floats, 4},
      {"g_Knots1", Kind::Floats, 12},
      {"g_Knots2", Kind::Floats, 12}}},
    {"SoftShadows.fx",
     {{"techShadow", {{"p0"}}}, {"techUnlit", {{"p0"}}}, {"techBlur", {{"p0"}}}, {"techScene", {{"p0"}}}},
     {{"g_lightViewProj", Kind::Matrix},
      {"g_modelWorldViewProj", Kind::Matrix},
      {"g_modelWorldView", Kind::Matrix},
      {"g_matTexture", Kind::Matrix},
      {"g_vSampleOffsets", Kind::Floats, 30},
      {"g_fSampleWeights", Kind::Floats, 15},
      {"g_fSpecularStrength", Kind::Floats, 1},
      {"g_fAlpha", Kind::Floats, 1},
      {"tAOMap", Kind::Texture}}},
    {"VoxelCubes.fx",
     {{"CalcVoxels", {{"Single_Pass"}}}},
     {{"g_Depth", Kind::Floats, 1}, {"g_SpherePos", Kind::Floats, 3}}},
};

TEST_F(ShaderAssetsTest, FilesOfferWhatTheirUsersSelectByName) {
  // The values do not matter, as only the setters' results are examined.
  const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  // Thirty is the largest count in kFiles, that of g_vSampleOffsets. An entry with more floats
  // needs a longer buffer here, or SetFloatArray would be told to read past its end.
  const std::vector<float> zeros(30, 0.0f);
  for (const ExpectedFile& expected : kFiles) {
    SCOPED_TRACE(expected.file);
    std::shared_ptr<gfx::Effect> effect = LoadDataEffect(Device(), expected.file);
    if (!effect) continue;
    for (const ExpectedTechnique& technique : expected.techniques) {
      SCOPED_TRACE(technique.name);
      // Has to precede Begin below, which reports the pass count of the technique selected here.
      EXPECT_TRUE(effect->SetTechnique(technique.name));
      const auto count = static_cast<uint32_t>(technique.passes.size());
      for (uint32_t i = 0; i < count; ++i) {
        const ExpectedPass& want = technique.passes[i];
        const gfx::PassInfo* pass = effect->GetPass(technique.name, i);
        // Fatal, because the pass is dereferenced next; it ends the whole test, so later files go
        // unchecked in that run.
        ASSERT_NE(pass, nullptr) << "pass " << i;
        EXPECT_EQ(pass->name, want.name);
        EXPECT_EQ(pass->FloatAnnotation("fScaleX"), want.scaleX) << pass->name;
        EXPECT_EQ(pass->FloatAnnotation("fScaleY"), want.scaleY) << pass->name;
      }
      // The index just past the last expected pass must yield nothing. For the four passes of
      // RenderSceneMultiPasses that is index 4.
      EXPECT_EQ(effect->GetPass(technique.name, count), nullptr) << "more than " << count << " passes";
      uint32_t passes = 0;
      EXPECT_TRUE(effect->Begin(&passes));
      // The count from Begin is what drawing code loops over, so it is checked apart from the
      // lookup by index.
      EXPECT_EQ(passes, count);
      // Closes the Begin above before the next technique is selected.
      effect->End();
    }
    for (const ExpectedParameter& parameter : expected.parameters) {
      switch (parameter.kind) {
        case Kind::Matrix: EXPECT_TRUE(effect->SetMatrix(parameter.name, identity)) << parameter.name; break;
        case Kind::Floats:
          EXPECT_TRUE(effect->SetFloatArray(parameter.name, zeros.data(), parameter.floats)) << parameter.name;
          break;
        // A null texture is enough, since only the parameter's name and type are in question.
        case Kind::Texture: EXPECT_TRUE(effect->SetTexture(parameter.name, nullptr)) << parameter.name; break;
      }
    }
  }
}

}  // namespace
}  // namespace shadertest
