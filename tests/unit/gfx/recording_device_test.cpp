// The recording device keeps the calls other code makes, so their
// sequences can be checked without a GPU.
#include <gtest/gtest.h>

#include "platform/gfx/recording_device.h"

namespace gfx {
namespace {

// Drives the recording device the way rendering code would and checks what it keeps: call texts,
// the data passed with them, render states and created objects. The effect below is parsed for
// real, so technique, pass and parameter names used in the tests must exist in it. Its pass p0
// changes two render states and p1 none, which is what the state test relies on. Objects made by a
// device are numbered in creation order, and those numbers appear in the expected texts.
const char* const kEffect = R"(
pixel P(out vec4 c : COLOR0) { c = vec4(1.0); }
uniform mat4 g_mWorld;
uniform vec2 g_PixelRatio;
uniform float g_fAlpha = 1;
uniform texture g_tx;
technique PostProcess {
  pass p0 { pixel = P; ZEnable = false; CullMode = cw; annotation fScaleX = 0.25; }
  pass p1 { pixel = P; }
}
)";

// Four floats take 16 bytes and the colour 4, so a vertex is 20 bytes, the stride passed to the
// draw below.
constexpr VertexElement kElements[] = {{0, VertexType::Float4, VertexUsage::PositionT, 0},
                                       {16, VertexType::Colour, VertexUsage::Colour, 0}};

TEST(RecordingDevice, KeepsDeviceAndEffectCallsInOrderWithReadableArguments) {
  RecordingDevice device;
  std::shared_ptr<Effect> effect = device.CreateEffect(kEffect, "Data\\test.fx");
  ASSERT_NE(effect, nullptr);
  std::shared_ptr<VertexDeclaration> layout = device.CreateVertexDeclaration(kElements);
  std::shared_ptr<Texture> target = device.CreateRenderTarget(64, 32, PixelFormat::A8R8G8B8);
  ASSERT_NE(target, nullptr);
  // Creation calls are logged too, so they are cleared to let the list start at BeginScene. The
  // numbers stay: the layout is 1 and the target 2, while the effect goes by its file name.
  device.ClearCalls();

  const float ratio[2] = {0.5f, 0.25f};
  // The 7, 8, 9 of the last row sit at indices 12 to 14 of the flat array, which lets the check
  // below recognise the copied values.
  const float matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 7, 8, 9, 1};
  const float quad[4][5] = {};
  EXPECT_TRUE(device.BeginScene());
  // Held so that the back buffer can be set again after drawing to the texture; it is logged as
  // backbuffer rather than by number.
  std::shared_ptr<Surface> saved = device.GetRenderTarget(0);
  device.SetRenderTarget(0, target->GetSurfaceLevel(0));
  device.Clear(kClearDepth, 0, 1.0f);
  device.Clear(kClearTarget, 0x00FFFFFF, 0.0f);
  device.SetVertexDeclaration(layout);
  device.SetRenderState(RenderState::ZWriteEnable, false);
  device.SetRenderState(RenderState::CullMode, Cull::None);
  device.SetRenderState(RenderState::AlphaBlendEnable, true);
  effect->SetTechnique("PostProcess");
  effect->SetTexture("g_tx", target);
  effect->SetMatrix("g_mWorld", matrix);
  effect->SetFloatArray("g_PixelRatio", ratio, 2);
  effect->SetFloat("g_fAlpha", 0.5f);
  uint32_t passes = 0;
  EXPECT_TRUE(effect->Begin(&passes));
  // Begin reports the pass count of the technique selected before it; PostProcess has p0 and p1.
  EXPECT_EQ(passes, 2u);
  effect->BeginPass(0);
  device.DrawPrimitiveUP(PrimitiveType::TriangleStrip, 2, quad, 20);
  effect->EndPass();
  effect->End();
  device.SetRenderTarget(0, saved);
  device.EndScene();
  device.Present();

  const std::vector<std::string> expected = {
      "BeginScene()",
      "GetRenderTarget(0)",
      "SetRenderTarget(0, target#2)",
      "Clear(Depth, 0x00000000, 1)",
      "Clear(Target, 0x00FFFFFF, 0)",
      "SetVertexDeclaration(layout#1)",
      "SetRenderState(ZWriteEnable, false)",
      "SetRenderState(CullMode, None)",
      "SetRenderState(AlphaBlendEnable, true)",
      "SetTechnique(Data\\test.fx, PostProcess)",
      "SetTexture(Data\\test.fx, g_tx, target#2)",
      "SetMatrix(Data\\test.fx, g_mWorld)",
      "SetFloatArray(Data\\test.fx, g_PixelRatio, 2)",
      "SetFloat(Data\\test.fx, g_fAlpha, 0.5)",
      "Begin(Data\\test.fx)",
      "BeginPass(Data\\test.fx, 0)",
      "DrawPrimitiveUP(TriangleStrip, 2, 20)",
      "EndPass(Data\\test.fx)",
      "End(Data\\test.fx)",
      "SetRenderTarget(0, backbuffer)",
      "EndScene()",
      "Present()",
  };
  EXPECT_EQ(device.CallStrings(), expected);
  // Positions in the list count from 0: 11 is SetMatrix, 12 SetFloatArray and 16 the draw.
  // Inserting a call earlier shifts all three.
  EXPECT_EQ(device.Calls()[11].Floats()[12], 7.0f) << "the matrix travels with the call";
  EXPECT_EQ(device.Calls()[12].Floats(), (std::vector<float>{0.5f, 0.25f}));
  // A strip of n triangles uses n + 2 vertices, so 2 triangles copy 4 * 20 = 80 bytes, exactly the
  // size of quad.
  EXPECT_EQ(device.Calls()[16].data.size(), 4u * 20u) << "four vertices of a two-triangle strip";
}

TEST(RecordingDevice, PassStatesApplyUnloggedAndEndRestoresThem) {
  RecordingDevice device;
  std::shared_ptr<Effect> effect = device.CreateEffect(kEffect, "test.fx");
  // Must differ from the cw that p0 sets, or the restore after End could not be told from no
  // change.
  device.SetRenderState(RenderState::CullMode, Cull::CCW);
  effect->SetTechnique("PostProcess");
  uint32_t passes = 0;
  effect->Begin(&passes);
  effect->BeginPass(0);
  EXPECT_EQ(device.GetRenderState(RenderState::ZEnable), 0u);
  EXPECT_EQ(device.GetRenderState(RenderState::CullMode), static_cast<uint32_t>(Cull::CW));
  effect->EndPass();
  effect->End();
  // The test never sets ZEnable, so the value to come back is the device's initial 1.
  EXPECT_EQ(device.GetRenderState(RenderState::ZEnable), 1u);
  EXPECT_EQ(device.GetRenderState(RenderState::CullMode), static_cast<uint32_t>(Cull::CCW));
  size_t stateCalls = 0;
  // The comparison adds 1 for a match and 0 otherwise. Changes made by the pass or by End would
  // raise the count above 1.
  for (const RecordedCall& call : device.Calls()) stateCalls += call.call == "SetRenderState";
  EXPECT_EQ(stateCalls, 1u) << "only the caller's own";
}

TEST(RecordingDevice, EffectsAreParsedForRealAndMeshesRecordTheirSubsetDraws) {
  RecordingDevice device;
  // A technique without a pass is a parse error, so no effect comes back.
  EXPECT_EQ(device.CreateEffect("technique T { }", "broken.fx"), nullptr);
  std::shared_ptr<Effect> effect = device.CreateEffect(kEffect, "test.fx");
  ASSERT_NE(effect, nullptr);
  const PassInfo* pass = effect->GetPass("PostProcess", 0);
  ASSERT_NE(pass, nullptr);
  EXPECT_EQ(pass->FloatAnnotation("fScaleX"), 0.25f);
  // Lookup by name and by index must return the same object, not just equal contents.
  EXPECT_EQ(effect->GetPassByName("PostProcess", "p1"), effect->GetPass("PostProcess", 1));
  EXPECT_EQ(effect->GetPass("PostProcess", 2), nullptr);
  EXPECT_EQ(effect->GetPass("Missing", 0), nullptr);
  EXPECT_FALSE(effect->SetFloat("g_fMissing", 1.0f));

  MeshData data;
  data.vertices.resize(3);
  data.indices = {0, 1, 2};
  // One attribute per triangle names its subset; three indices make one triangle, hence one entry.
  data.attributes = {0};
  data.subsetCount = 1;
  std::shared_ptr<Mesh> mesh = device.CreateMesh(data);
  ASSERT_NE(mesh, nullptr);
  // With subsetCount 1 the only valid subset is 0, so attribute 1 is out of range and the mesh is
  // refused.
  data.attributes = {1};
  EXPECT_EQ(device.CreateMesh(data), nullptr);
  device.ClearCalls();
  mesh->DrawSubset(0);
  EXPECT_EQ(device.CallStrings(), (std::vector<std::string>{"DrawSubset(mesh#1, 0)"}));
  // No declaration was set in this test, so the current one can only come from the draw, and the
  // log above shows no separate call for it.
  EXPECT_NE(device.CurrentDeclaration(), nullptr) << "a mesh draw selects the mesh's format";
}

}  // namespace
}  // namespace gfx
