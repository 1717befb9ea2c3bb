// The shared pass loop, user-memory drawing and mesh drawing as the calls
// they make on a recording device.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/effect.h"
#include "platform/gfx/recording_device.h"
#include "render/camera.h"
#include "render/device_context.h"
#include "render/mesh.h"
#include "render/mesh_drawing.h"
#include "render/passes.h"

namespace {

using gfx::RecordingDevice;

// Both passes use the same pixel function, so only the pass index tells them apart in a recorded
// call list. The four uniforms are the matrices the mesh test expects to see set.
const char* const kTwoPasses = R"(
uniform mat4 g_mModel;
uniform mat4 g_mView;
uniform mat4 g_mProj;
uniform mat4 g_mModelView;
pixel White(out vec4 result : COLOR0) { result = vec4(1.0); }
technique Two { pass p0 { pixel = White; } pass p1 { pixel = White; } }
)";

class Passes : public ::testing::Test {
 protected:
  void SetUp() override {
    auto owned = std::make_unique<RecordingDevice>(64u, 64u);
    // Taken before the move, since owned is null afterwards; the tests read the recorded calls
    // through this pointer.
    device = owned.get();
    InstallDevice(std::move(owned));
    CreateVertexLayouts();
    program = device->CreateEffect(kTwoPasses, "two.fx");
    ASSERT_NE(program, nullptr);
    // Drops what creating the layouts and the effect recorded, so each test starts from an empty
    // list.
    device->ClearCalls();
  }
  // The mesh test makes a local camera current, and that camera is gone by now, so the pointer to
  // it is cleared first. The program is let go before the device context is released.
  void TearDown() override {
    SetCurrentCamera(nullptr);
    program.reset();
    ReleaseDeviceContext();
  }

  RecordingDevice* device = nullptr;
  std::shared_ptr<gfx::Effect> program;
};

TEST_F(Passes, EveryPassRunsBetweenBeginAndEndWithItsPreparationFirst) {
  program->SetTechnique("Two");
  device->ClearCalls();
  std::vector<std::string> steps;
  // The callbacks log into steps and the device keeps its own list, so the two orders are checked
  // separately.
  EXPECT_TRUE(RunPasses(
      program.get(), [&](uint32_t pass) { steps.push_back("before " + std::to_string(pass)); },
      [&](uint32_t pass) { steps.push_back("draw " + std::to_string(pass)); }));
  EXPECT_EQ(steps, (std::vector<std::string>{"before 0", "draw 0", "before 1", "draw 1"}));
  EXPECT_EQ(device->CallStrings(), (std::vector<std::string>{"Begin(two.fx)", "BeginPass(two.fx, 0)", "EndPass(two.fx)",
                                                             "BeginPass(two.fx, 1)", "EndPass(two.fx)", "End(two.fx)"}));
}

TEST_F(Passes, NoTechniqueOrNoProgramDrawsNothing) {
  int draws = 0;
  // The fixture creates a new program for each test, and this one never calls SetTechnique on it.
  EXPECT_FALSE(RunPasses(program.get(), [&] { ++draws; })) << "no technique selected";
  EXPECT_FALSE(RunPasses(nullptr, [&] { ++draws; }));
  EXPECT_EQ(draws, 0);
  for (const std::string& call : device->CallStrings()) EXPECT_NE(call, "End(two.fx)") << "End without a Begin";
}

TEST_F(Passes, UserPrimitivesSetTheLayoutThenDrawInEveryPass) {
  program->SetTechnique("Two");
  device->ClearCalls();
  const VertexPosCol triangle[3] = {};
  EXPECT_TRUE(DrawUserPrimitives(program.get(), PosCol, gfx::PrimitiveType::TriangleList, 1, triangle));
  const std::string draw = "DrawPrimitiveUP(TriangleList, 1, 16)";
  // The layout is set once, ahead of Begin, while the draw is repeated inside each of the two
  // passes.
  EXPECT_EQ(device->CallStrings(),
            (std::vector<std::string>{"SetVertexDeclaration(" + RecordingDevice::LabelOf(GetVertexLayout(PosCol).get()) + ")",
                                      "Begin(two.fx)", "BeginPass(two.fx, 0)", draw, "EndPass(two.fx)",
                                      "BeginPass(two.fx, 1)", draw, "EndPass(two.fx)", "End(two.fx)"}));
}

TEST_F(Passes, AMeshIsDrawnSubsetBySubsetInEveryPassWithTheCameraMatrices) {
  CCamera camera;
  camera.SetPosition(Vector3(0.0f, 0.0f, 10.0f));
  camera.SetTarget(Vector3::Zero, Vector3::UnitY);
  const Matrix4 model = Matrix4::MakeTranslation(Vector3(1.0f, 2.0f, 3.0f));
  gfx::MeshData data;
  data.vertices.resize(3);
  // Six indices make two triangles over the same three vertices, and attributes puts the first in
  // subset 0 and the second in subset 1.
  data.indices = {0, 1, 2, 0, 2, 1};
  data.attributes = {0, 1};
  data.subsetCount = 2;
  CMesh mesh(device->CreateMesh(data), 2);
  program->SetTechnique("Two");
  EXPECT_FALSE(DrawMesh(program.get(), &mesh, model)) << "no current camera";
  SetCurrentCamera(&camera);
  // Also clears anything the refused draw above recorded, so only the successful draw is examined.
  device->ClearCalls();
  EXPECT_TRUE(DrawMesh(program.get(), &mesh, model));

  std::vector<std::string> matrices, subsets;
  std::vector<float> modelView;
  for (const gfx::RecordedCall& call : device->Calls()) {
    if (call.call == "SetMatrix") matrices.push_back(call.args[1]);
    if (call.call == "SetMatrix" && call.args[1] == "g_mModelView") modelView = call.Floats();
    if (call.call == "DrawSubset") subsets.push_back(call.args[1]);
  }
  // Each matrix appears once although there are two passes: they are set per draw, not per pass.
  EXPECT_EQ(matrices, (std::vector<std::string>{"g_mModel", "g_mView", "g_mProj", "g_mModelView"}));
  // Passes are the outer loop and subsets the inner one: 0, 1 in the first pass, then 0, 1 again
  // in the second.
  EXPECT_EQ(subsets, (std::vector<std::string>{"0", "1", "0", "1"}));
  Matrix4 expected = model;
  // Multiply works in place, so expected becomes model times view, in that order. The floats are
  // compared exactly, without a tolerance.
  expected.Multiply(camera.GetView());
  EXPECT_EQ(modelView, std::vector<float>(expected.Data(), expected.Data() + 16));
}

}  // namespace
