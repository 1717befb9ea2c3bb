// Meshes on the device: faces sorted into subsets, drawn subset by subset
// with the mesh's own vertex format.
#include <gtest/gtest.h>

#include "tests/support/gfx/gpu_fixture.h"

namespace gfxtest {
namespace {

constexpr uint32_t W = kBackBufferWidth;
constexpr uint32_t H = kBackBufferHeight;

// Positions taken as clip coordinates; the pixel shows the texture
// coordinate, the normal's z and the vertex colour's alpha.
const char* const kMeshEffect = R"(
vertex V(in vec3 position : POSITION, in vec3 normal : NORMAL, in vec2 uv : TEXCOORD0, in vec4 colour : COLOR0,
         out vec4 p : POSITION, out vec4 shown : COLOR0) {
  p = vec4(position, 1.0);
  shown = vec4(uv, normal.z, colour.a);
}
pixel P(in vec4 shown : COLOR0, out vec4 result : COLOR0) { result = shown; }
technique T { pass p0 { vertex = V; pixel = P; } }
)";

// Four triangles, one per quadrant of the target, with subsets 1, 0, 1, 0
// in file order and a texture coordinate that tells them apart.
gfx::MeshData QuadrantMesh() {
  gfx::MeshData mesh;
  const float centres[4][2] = {{-0.5f, 0.5f}, {0.5f, 0.5f}, {-0.5f, -0.5f}, {0.5f, -0.5f}};
  for (uint32_t q = 0; q < 4; ++q) {
    const float cx = centres[q][0], cy = centres[q][1];
    const float u = 0.2f * static_cast<float>(q + 1);
    for (const auto& [dx, dy] : {std::pair{-0.4f, -0.4f}, std::pair{0.4f, -0.4f}, std::pair{0.0f, 0.4f}})
      mesh.vertices.push_back({{cx + dx, cy + dy, 0.5f}, {0, 0, 1}, {u, 0.5f}, 0xFFFFFFFF});
    for (uint32_t k = 0; k < 3; ++k) mesh.indices.push_back(q * 3 + k);
    mesh.attributes.push_back(q % 2 == 0 ? 1 : 0);
  }
  mesh.subsetCount = 2;
  mesh.hasNormals = mesh.hasTexCoords = true;
  return mesh;
}

class DeviceMeshTest : public GpuTest {
 protected:
  void SetUp() override {
    GpuTest::SetUp();
    effect = Compile(kMeshEffect);
    ASSERT_NE(effect, nullptr);
  }

  void Draw(gfx::Mesh& mesh, const std::vector<uint32_t>& subsets) {
    ASSERT_TRUE(effect->SetTechnique("T"));
    uint32_t passes = 0;
    ASSERT_TRUE(effect->Begin(&passes));
    effect->BeginPass(0);
    for (uint32_t s : subsets) mesh.DrawSubset(s);
    effect->EndPass();
    effect->End();
  }
  // The red byte at each quadrant's centre: 0 where nothing was drawn.
  std::vector<int> QuadrantReds() {
    const std::vector<uint8_t> rgba = Read();
    std::vector<int> reds;
    for (const auto& [x, y] : {std::pair{W / 4, H / 4}, std::pair{3 * W / 4, H / 4}, std::pair{W / 4, 3 * H / 4},
                               std::pair{3 * W / 4, 3 * H / 4}})
      reds.push_back(static_cast<int>((Pixel(rgba, x, y) >> 16) & 0xFF));
    return reds;
  }

  std::shared_ptr<gfx::Effect> effect;
};

TEST_F(DeviceMeshTest, EachSubsetDrawsOnlyItsOwnFaces) {
  std::shared_ptr<gfx::Mesh> mesh = Device().CreateMesh(QuadrantMesh());
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(mesh->SubsetCount(), 2u);
  EXPECT_EQ(mesh->FaceCount(), 4u);

  // Red shows u: 0.2 .. 0.8 for the quadrants in file order.
  Draw(*mesh, {0});
  EXPECT_EQ(QuadrantReds(), (std::vector<int>{0, 102, 0, 204}));
  Device().Clear(gfx::kClearTarget, 0, 0.0f);
  Draw(*mesh, {1});
  EXPECT_EQ(QuadrantReds(), (std::vector<int>{51, 0, 153, 0}));
  Device().Clear(gfx::kClearTarget, 0, 0.0f);
  Draw(*mesh, {2, 0, 1});  // an unknown subset draws nothing
  EXPECT_EQ(QuadrantReds(), (std::vector<int>{51, 102, 153, 204}));
  const uint32_t pixel = Pixel(Read(), W / 4, H / 4);
  EXPECT_EQ(pixel & 0xFF00FFFFu, 0xFF0080FFu) << "v, normal z and colour alpha";
}

TEST_F(DeviceMeshTest, DrawsFromMemoryBeforeAndAfterAMeshKeepTheirLayout) {
  std::shared_ptr<gfx::Mesh> mesh = Device().CreateMesh(QuadrantMesh());
  ASSERT_NE(mesh, nullptr);
  DrawRect(0, 0, 8, 8, 0xFFFF0000);
  Draw(*mesh, {0, 1});
  DrawRect(W - 8, H - 8, W, H, 0xFF00FF00);  // the same layout again, set anew
  const std::vector<uint8_t> rgba = Read();
  EXPECT_EQ(Pixel(rgba, 1, 1), 0xFFFF0000u);
  EXPECT_EQ(Pixel(rgba, W - 2, H - 2), 0xFF00FF00u);
}

TEST_F(DeviceMeshTest, InconsistentDataGivesNoMesh) {
  struct Case {
    const char* what;
    void (*spoil)(gfx::MeshData&);
  };
  const Case cases[] = {
      {"index past the vertices", [](gfx::MeshData& m) { m.indices[4] = 12; }},
      {"attribute past the subsets", [](gfx::MeshData& m) { m.attributes[2] = 2; }},
      {"indices not three per face", [](gfx::MeshData& m) { m.indices.pop_back(); }},
      {"no vertices", [](gfx::MeshData& m) { m = gfx::MeshData{}; }},
  };
  for (const Case& c : cases) {
    gfx::MeshData data = QuadrantMesh();
    c.spoil(data);
    EXPECT_EQ(Device().CreateMesh(data), nullptr) << c.what;
  }
}

}  // namespace
}  // namespace gfxtest
