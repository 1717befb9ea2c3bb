/*
 * Tests the .x mesh reader by writing scenes in memory with a test-side writer and loading the
 * result. Scenes pass through text, binary and MSZIP-compressed forms, and the loaded mesh is
 * compared with the scene's own positions, normals, texture coordinates and materials, or with
 * another encoding's result. FullScene is the common base: the encoding tests expect it to load,
 * while the damage tests alter the scene, its bytes or a short text and expect no mesh. One
 * further test reads a hand-written file from the source tree.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "platform/formats/xfile.h"
#include "tests/support/formats/xfile_writer.h"

namespace {

using formats::LoadXFileMesh;
using formats::XEncoding;
using formats::XFileMesh;
using xwrite::Encoding;

std::optional<XFileMesh> Load(const std::vector<uint8_t>& bytes) { return LoadXFileMesh(bytes.data(), bytes.size()); }

void ExpectNear3(const float* actual, std::array<float, 3> expected, const char* what) {
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(actual[i], expected[i], 1e-5f) << what << " component " << i;
}

// A cube in a translated frame, with normals, texture coordinates, two
// materials with texture names, template declarations and unknown objects.
xwrite::Scene FullScene() {
  xwrite::Mesh cube = xwrite::Cube("cube");
  cube.materialList = true;
  cube.materials = {{{1, 0, 0, 1}, 4, {1, 1, 1}, {0, 0, 0}, "red.png"}, {}};
  cube.faceMaterials = {0, 0, 0, 1, 1, 1};
  xwrite::Frame frame{"Root", xwrite::Translation(10, 20, 30), {cube}, {}};
  xwrite::Scene scene;
  scene.templates = true;
  scene.unknownObjects = true;
  scene.frames = {frame};
  return scene;
}

// encoding is what the writer is asked for, reported what the parser must say about it. The two
// differ for 64-bit floats, which count as plain binary, with the width given separately in
// floatBits.
struct EncodingCase {
  const char* name;
  Encoding encoding;
  XEncoding reported;
  int floatBits;
  size_t blockSize;
};

// MSZIP blocks hold at most 32768 uncompressed bytes. The small sizes split the same data over
// several blocks; 97, being odd, also puts boundaries in the middle of two- and four-byte values.
const EncodingCase kEncodings[] = {
    {"text", Encoding::Text, XEncoding::Text, 32, 32768},
    {"binary", Encoding::Binary, XEncoding::Binary, 32, 32768},
    {"binary with 64-bit floats", Encoding::Binary64, XEncoding::Binary, 64, 32768},
    {"MSZIP binary, one block", Encoding::Compressed, XEncoding::CompressedBinary, 32, 32768},
    {"MSZIP binary, blocks of 97 bytes", Encoding::Compressed, XEncoding::CompressedBinary, 32, 97},
    {"MSZIP text, blocks of 200 bytes", Encoding::CompressedText, XEncoding::CompressedText, 32, 200},
};

TEST(XFileEncodings, EveryEncodingReadsTheSameMesh) {
  std::optional<XFileMesh> reference = Load(xwrite::Write(FullScene(), Encoding::Binary));
  ASSERT_TRUE(reference);
  const gfx::MeshData& ref = reference->mesh;
  // Six quads with a normal each: four vertices and two triangles per side.
  EXPECT_EQ(ref.vertices.size(), 24u);
  EXPECT_EQ(ref.indices.size(), 36u);
  EXPECT_EQ(ref.attributes.size(), 12u);
  EXPECT_EQ(ref.subsetCount, 2u);
  EXPECT_EQ(reference->materialCount, 2u);
  EXPECT_TRUE(ref.hasNormals);
  EXPECT_TRUE(ref.hasTexCoords);
  EXPECT_FALSE(ref.hasColours);

  for (const EncodingCase& c : kEncodings) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> bytes = xwrite::Write(FullScene(), c.encoding, {c.blockSize});
    std::optional<formats::XFileContent> content = formats::ParseXFile(bytes.data(), bytes.size());
    ASSERT_TRUE(content);
    EXPECT_EQ(content->encoding, c.reported);
    EXPECT_EQ(content->floatBits, c.floatBits);
    ASSERT_EQ(content->frames.size(), 1u);
    EXPECT_EQ(content->frames[0].name, "Root");
    ASSERT_EQ(content->meshes.size(), 1u);
    EXPECT_EQ(content->meshes[0].name, "cube");

    std::optional<XFileMesh> loaded = Load(bytes);
    ASSERT_TRUE(loaded);
    const gfx::MeshData& m = loaded->mesh;
    ASSERT_EQ(m.vertices.size(), ref.vertices.size());
    EXPECT_EQ(m.indices, ref.indices);
    EXPECT_EQ(m.attributes, ref.attributes);
    EXPECT_EQ(m.subsetCount, ref.subsetCount);
    for (size_t i = 0; i < m.vertices.size(); ++i) {
      // Comparing bytes allows no tolerance: numbers printed as text or stored as 64-bit floats
      // must come back as the same 32-bit values.
      EXPECT_EQ(0, std::memcmp(&m.vertices[i], &ref.vertices[i], sizeof(gfx::MeshVertex))) << "vertex " << i;
    }
  }
}

TEST(XFileEncodings, BinaryStringsEndWithAShortOrALongSeparator) {
  for (bool wide : {false, true}) {
    // The second writer option selects the width of the separator that ends a string; the reader
    // must take both 16 and 32 bits.
    std::vector<uint8_t> bytes = xwrite::Write(FullScene(), Encoding::Binary, {32768, wide});
    EXPECT_TRUE(Load(bytes)) << (wide ? "32-bit" : "16-bit") << " terminator";
  }
}

TEST(XFileMeshes, CubeSidesKeepTheirOwnNormalsAndMaterials) {
  std::optional<XFileMesh> loaded = Load(xwrite::Write(FullScene(), Encoding::Binary));
  ASSERT_TRUE(loaded);
  const gfx::MeshData& m = loaded->mesh;
  const xwrite::Mesh cube = xwrite::Cube("cube");
  for (size_t t = 0; t < m.attributes.size(); ++t) {
    // Each quad gives two consecutive triangles, so triangles 4 and 5 belong to side 2. Sides 0 to
    // 2 carry material 0 and sides 3 to 5 material 1, as FullScene assigns them.
    size_t side = t / 2;
    EXPECT_EQ(m.attributes[t], side < 3 ? 0u : 1u) << "triangle " << t;
    for (int k = 0; k < 3; ++k) {
      const gfx::MeshVertex& v = m.vertices[m.indices[t * 3 + k]];
      ExpectNear3(v.normal, cube.normals[side], "normal");
      // The frame moves every position by (10, 20, 30); uv stays per position.
      EXPECT_NEAR(v.uv[0], v.position[0] - 10, 1e-5f);
      EXPECT_NEAR(v.uv[1], v.position[1] - 20, 1e-5f);
    }
  }
}

TEST(XFileMeshes, CornersShareAVertexOnlyWhenPositionAndNormalAgree) {
  // Two triangles over one edge (positions 1 and 2).
  xwrite::Mesh m;
  m.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
  m.faces = {{0, 1, 2}, {2, 1, 3}};
  m.uvs = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
  struct Case {
    const char* name;
    std::vector<xwrite::Vec3> normals;
    std::vector<xwrite::Polygon> normalFaces;
    size_t vertices;
  };
  // The count is the number of different pairs of position and normal index. With a normal per
  // face, positions 1 and 2 are needed twice: 4 + 2 = 6. In the last case only the second face's
  // first corner, position 2, takes normal 1, so 4 + 1 = 5.
  const Case cases[] = {
      {"no normals", {}, {}, 4},
      {"one shared normal", {{0, 0, 1}}, {{0, 0, 0}, {0, 0, 0}}, 4},
      {"a normal per face", {{0, 0, 1}, {0, 1, 0}}, {{0, 0, 0}, {1, 1, 1}}, 6},
      {"one corner differs", {{0, 0, 1}, {0, 1, 0}}, {{0, 0, 0}, {1, 0, 0}}, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    xwrite::Mesh mesh = m;
    mesh.normals = c.normals;
    mesh.normalFaces = c.normalFaces;
    xwrite::Scene scene;
    scene.meshes = {mesh};
    std::optional<XFileMesh> loaded = Load(xwrite::Write(scene, Encoding::Text));
    ASSERT_TRUE(loaded);
    const gfx::MeshData& out = loaded->mesh;
    EXPECT_EQ(out.vertices.size(), c.vertices);
    EXPECT_EQ(out.hasNormals, !c.normals.empty());
    ASSERT_EQ(out.indices.size(), 6u);
    for (size_t corner = 0; corner < 6; ++corner) {
      const gfx::MeshVertex& v = out.vertices[out.indices[corner]];
      // Triangles keep the order of faces and corners: corner 3 is the first corner of face 1,
      // which is position 2.
      uint32_t position = m.faces[corner / 3][corner % 3];
      ExpectNear3(v.position, m.positions[position], "position");
      EXPECT_EQ(v.uv[0], m.uvs[position][0]);
      EXPECT_EQ(v.uv[1], m.uvs[position][1]);
      if (!c.normals.empty()) ExpectNear3(v.normal, c.normals[c.normalFaces[corner / 3][corner % 3]], "normal");
    }
  }
}

TEST(XFileMeshes, PolygonsBecomeFansKeepingTheirMaterial) {
  xwrite::Mesh m;
  m.positions = {{0, 0, 0}, {1, 0, 0}, {2, 1, 0}, {1, 2, 0}, {0, 1, 0}, {5, 5, 5}, {6, 5, 5}, {5, 6, 5}};
  m.faces = {{0, 1, 2, 3, 4}, {5, 6, 7}};
  m.materialList = true;
  m.materials = {{}, {}, {}};
  m.faceMaterials = {2, 1};
  xwrite::Scene scene;
  scene.meshes = {m};
  std::optional<XFileMesh> loaded = Load(xwrite::Write(scene, Encoding::Binary));
  ASSERT_TRUE(loaded);
  const gfx::MeshData& out = loaded->mesh;
  ASSERT_EQ(out.indices.size(), 12u);
  // A polygon of n corners gives n - 2 triangles that share its first corner: the pentagon gives
  // three and the triangle one, hence 12 indices.
  const uint32_t expected[4][3] = {{0, 1, 2}, {0, 2, 3}, {0, 3, 4}, {5, 6, 7}};
  for (int t = 0; t < 4; ++t) {
    for (int k = 0; k < 3; ++k) {
      ExpectNear3(out.vertices[out.indices[t * 3 + k]].position, m.positions[expected[t][k]], "corner");
    }
  }
  // The pentagon's material 2 is repeated for its three triangles. Material 0 has no faces but
  // still counts as a subset, so subset numbers match the file's material numbers.
  EXPECT_EQ(out.attributes, (std::vector<uint32_t>{2, 2, 2, 1}));
  EXPECT_EQ(out.subsetCount, 3u);
}

TEST(XFileMeshes, FaceMaterialListsShorterThanTheFacesRepeatTheirLastEntry) {
  xwrite::Mesh m = xwrite::Cube("c");
  m.materialList = true;
  m.materials = {{}, {}};
  struct Case {
    std::vector<uint32_t> list;
    std::vector<uint32_t> perTriangle;
  };
  // Each list entry covers one side, thus two triangles. In {0, 1} side 0 takes 0 and sides 1 to 5
  // repeat the 1; an empty list has no last entry and falls back to material 0.
  const Case cases[] = {
      {{1}, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
      {{0, 1}, {0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
      {{}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    m.faceMaterials = c.list;
    xwrite::Scene scene;
    scene.meshes = {m};
    std::optional<XFileMesh> loaded = Load(xwrite::Write(scene, Encoding::Text));
    ASSERT_TRUE(loaded) << c.list.size() << " entries";
    EXPECT_EQ(loaded->mesh.attributes, c.perTriangle) << c.list.size() << " entries";
  }
}

TEST(XFileMeshes, AMeshWithoutMaterialsIsOneSubsetOfEveryFace) {
  xwrite::Scene scene;
  scene.meshes = {xwrite::Cube("plain")};
  std::optional<XFileMesh> loaded = Load(xwrite::Write(scene, Encoding::Compressed));
  ASSERT_TRUE(loaded);
  // Faces need a subset to belong to, so the count is 1 although the file has no material, and the
  // attributes are all 0 to match.
  EXPECT_EQ(loaded->mesh.subsetCount, 1u);
  EXPECT_EQ(loaded->materialCount, 0u);
  EXPECT_EQ(loaded->mesh.attributes, std::vector<uint32_t>(12, 0));
}

TEST(XFileMeshes, SeveralMeshesMergeWithTheirSubsetsInFileOrder) {
  xwrite::Mesh a;
  a.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  a.faces = {{0, 1, 2}};
  xwrite::Mesh withTwo = a, without = a, withThree = a;
  withTwo.materialList = true;
  withTwo.materials = {{}, {}};
  withTwo.faceMaterials = {1};
  withThree.materialList = true;
  withThree.materials = {{}, {}, {}};
  withThree.faceMaterials = {2};
  without.positions = {{0, 0, 5}, {1, 0, 5}, {0, 1, 5}};
  xwrite::Scene scene;
  scene.frames = {{"f", xwrite::Translation(0, 0, 100), {withTwo}, {}}};
  scene.meshes = {without, withThree};
  std::optional<XFileMesh> loaded = Load(xwrite::Write(scene, Encoding::Binary));
  ASSERT_TRUE(loaded);
  const gfx::MeshData& m = loaded->mesh;
  EXPECT_EQ(m.vertices.size(), 9u);
  // Each mesh's indices are shifted by the number of vertices before it: 0, 3 and 6.
  EXPECT_EQ(m.indices, (std::vector<uint32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
  // Subset numbers are shifted in the same way. The framed mesh takes 0 and 1, the mesh without
  // materials 2, and the last one 3 to 5, so face materials 1, none and 2 become 1, 2 and 3 + 2 =
  // 5.
  EXPECT_EQ(m.attributes, (std::vector<uint32_t>{1, 2, 5}));
  EXPECT_EQ(m.subsetCount, 6u);
  EXPECT_EQ(loaded->materialCount, 5u);
  EXPECT_FLOAT_EQ(m.vertices[0].position[2], 100.0f);  // the framed mesh comes first, moved
  EXPECT_FLOAT_EQ(m.vertices[3].position[2], 5.0f);    // top-level meshes stay where they are
}

TEST(XFileFrames, TransformsCombineFromTheInnermostFrameOutwards) {
  xwrite::Mesh dot;
  dot.positions = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
  dot.faces = {{0, 1, 2}};
  // Inner: move by +1 in x; middle: turn +X onto +Y; outer: move by +10 in z.
  // Row vectors apply inner first: (0,0,0) -> (1,0,0) -> (0,1,0) -> (0,1,10).
  xwrite::Frame inner{"inner", xwrite::Translation(1, 0, 0), {dot}, {}};
  xwrite::Frame middle{"middle", xwrite::RotationZ90(), {}, {inner}};
  xwrite::Frame outer{"outer", xwrite::Translation(0, 0, 10), {}, {middle}};
  xwrite::Frame sibling{"sibling", std::nullopt, {dot}, {}};
  xwrite::Scene scene;
  scene.frames = {outer, sibling};
  for (Encoding e : {Encoding::Text, Encoding::Binary}) {
    std::optional<XFileMesh> loaded = Load(xwrite::Write(scene, e));
    ASSERT_TRUE(loaded);
    const gfx::MeshData& m = loaded->mesh;
    ASSERT_EQ(m.vertices.size(), 6u);
    // Applied in the opposite order, outermost first, the origin would end at (1, 0, 10), so this
    // line tells the two orders apart. The next point goes (1,0,0) -> (2,0,0) -> (0,2,0) ->
    // (0,2,10).
    ExpectNear3(m.vertices[0].position, {0, 1, 10}, "inner origin");
    ExpectNear3(m.vertices[1].position, {0, 2, 10}, "inner +x");
    ExpectNear3(m.vertices[2].position, {0, 1, 11}, "inner +z");
    // A frame without a matrix leaves its mesh alone.
    ExpectNear3(m.vertices[3].position, {0, 0, 0}, "sibling origin");
  }
}

TEST(XFileFrames, NormalsFollowTheFrameAndKeepTheirLength) {
  xwrite::Mesh m;
  m.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  m.faces = {{0, 1, 2}};
  const float s = std::sqrt(0.5f);
  m.normals = {{s, s, 0}};
  m.normalFaces = {{0, 0, 0}};
  // Length factor for (0.5, 1, 0): 0.25 + 1 = 1.25. Normals transform by the inverse transpose,
  // which halves x where positions double in x; (s, s, 0) becomes a multiple of (0.5, 1, 0) and at
  // unit length is about (0.447, 0.894, 0). Using the position matrix would lean it to x instead.
  const float r = 1.0f / std::sqrt(1.25f);
  struct Case {
    const char* name;
    std::array<float, 16> matrix;
    std::array<float, 3> normal;
  };
  const Case cases[] = {
      {"translation", xwrite::Translation(5, 6, 7), {s, s, 0}},
      {"quarter turn", xwrite::RotationZ90(), {-s, s, 0}},
      // Stretching x flattens the surface along x: its normal leans to y.
      {"stretch", xwrite::Scaling(2, 1, 1), {0.5f * r, r, 0}},
      {"mirror", xwrite::Scaling(-1, 1, 1), {-s, s, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    xwrite::Scene scene;
    scene.frames = {{"f", c.matrix, {m}, {}}};
    std::optional<XFileMesh> loaded = Load(xwrite::Write(scene, Encoding::Binary));
    ASSERT_TRUE(loaded);
    ExpectNear3(loaded->mesh.vertices[0].normal, c.normal, "normal");
  }
}

TEST(XFileMeshes, VertexColoursBecomeArgbAndDefaultToWhite) {
  xwrite::Mesh m;
  m.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  m.faces = {{0, 1, 2}};
  // The entries name their vertex and come out of order, leaving vertex 1 without a colour. For
  // vertex 2, alpha 0.25 * 255 = 63.75 rounds to 0x40 and green 0.5 * 255 = 127.5 to 0x80, packed
  // as 0x40FF8000.
  m.colours = {{2, {1.0f, 0.5f, 0.0f, 0.25f}}, {0, {0, 0, 1, 1}}};
  xwrite::Scene scene;
  scene.meshes = {m};
  std::optional<XFileMesh> loaded = Load(xwrite::Write(scene, Encoding::Text));
  ASSERT_TRUE(loaded);
  const gfx::MeshData& out = loaded->mesh;
  EXPECT_TRUE(out.hasColours);
  EXPECT_EQ(out.vertices[0].colour, 0xFF0000FFu);
  EXPECT_EQ(out.vertices[1].colour, 0xFFFFFFFFu);
  EXPECT_EQ(out.vertices[2].colour, 0x40FF8000u);
}

// One triangle inside frames nested `depth` deep, each moving it by 1 in x.
xwrite::Scene NestedFrames(size_t depth) {
  xwrite::Mesh m;
  m.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  m.faces = {{0, 1, 2}};
  xwrite::Frame frame{"f", xwrite::Translation(1, 0, 0), {m}, {}};
  // Starts at 1 because the innermost frame, which holds the mesh, already exists.
  for (size_t i = 1; i < depth; ++i) {
    xwrite::Frame outer{"f", xwrite::Translation(1, 0, 0), {}, {}};
    outer.children.push_back(std::move(frame));
    frame = std::move(outer);
  }
  xwrite::Scene scene;
  scene.frames.push_back(std::move(frame));
  return scene;
}

// Deep hierarchies are read whole, without the call stack growing with them;
// past the reader's bound the message says what the bound is.
TEST(XFileFrames, DeepNestingLoadsAndTooDeepSaysTheLimit) {
  for (Encoding e : {Encoding::Text, Encoding::Binary}) {
    std::optional<XFileMesh> deep = Load(xwrite::Write(NestedFrames(256), e));
    ASSERT_TRUE(deep) << "encoding " << static_cast<int>(e);
    EXPECT_FLOAT_EQ(deep->mesh.vertices[0].position[0], 256.0f) << "every frame's move applies";

    const std::vector<uint8_t> tooDeep = xwrite::Write(NestedFrames(1025), e);
    std::string why;
    // Called directly because Load passes no place for the message.
    EXPECT_FALSE(LoadXFileMesh(tooDeep.data(), tooDeep.size(), &why));
    EXPECT_EQ(why, "frames nested more than 1024 deep");
    EXPECT_TRUE(Load(xwrite::Write(NestedFrames(1024), e))) << "the bound itself is taken";
  }
}

TEST(XFileFixture, HandWrittenTextFileLoads) {
  const char* root = std::getenv("KV_SOURCE_DIR");
  // Checked before use, since building a std::string from a null pointer is undefined. The
  // variable must be set in the environment that runs the test.
  ASSERT_NE(root, nullptr);
  std::ifstream file(std::string(root) + "/tests/fixtures/x/framed_cube.x", std::ios::binary);
  ASSERT_TRUE(file);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());

  // Parsing and building are called separately so that the frame tree can be checked before the
  // meshes are merged. A frame's parent is an index into frames: Lid hangs under entry 0.
  std::optional<formats::XFileContent> content = formats::ParseXFile(bytes.data(), bytes.size());
  ASSERT_TRUE(content);
  EXPECT_EQ(content->encoding, XEncoding::Text);
  ASSERT_EQ(content->frames.size(), 2u);
  EXPECT_EQ(content->frames[1].name, "Lid");
  EXPECT_EQ(content->frames[1].parent, 0);

  std::optional<XFileMesh> loaded = formats::BuildXFileMesh(*content);
  ASSERT_TRUE(loaded);
  const gfx::MeshData& m = loaded->mesh;
  // The box: 5 sides of 4 corners with a normal each; the lid: one quad with
  // one normal over 4 corners.
  EXPECT_EQ(m.vertices.size(), 24u);
  EXPECT_EQ(m.indices.size() / 3, 12u);
  EXPECT_EQ(m.subsetCount, 3u);  // two materials for the box, one subset for the lid
  EXPECT_EQ(loaded->materialCount, 2u);
  float lo[3] = {1e9f, 1e9f, 1e9f}, hi[3] = {-1e9f, -1e9f, -1e9f};
  for (const gfx::MeshVertex& v : m.vertices) {
    for (int i = 0; i < 3; ++i) lo[i] = std::min(lo[i], v.position[i]), hi[i] = std::max(hi[i], v.position[i]);
  }
  // Root scales by 2 and lifts by 1 in y; the lid frame lifts its quad by 1
  // more before that, to the top of the box.
  ExpectNear3(lo, {-2, 1, -2}, "minimum");
  // The upper y is the lid's: height 2 in the root frame, its own lift included, becomes 2 * 2 + 1
  // = 5.
  ExpectNear3(hi, {2, 5, 2}, "maximum");
  for (size_t t = 0; t < m.attributes.size(); ++t) {
    // The box's two materials take subsets 0 and 1, so the lid, merged after it, is subset 2.
    if (m.attributes[t] == 2) {
      for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(m.vertices[m.indices[t * 3 + k]].position[1], 5.0f, 1e-5f) << "the lid sits on top";
        ExpectNear3(m.vertices[m.indices[t * 3 + k]].normal, {0, 1, 0}, "lid normal");
      }
    }
  }
}

// --- damaged input ---

struct Damage {
  const char* name;
  std::function<void(xwrite::Scene&)> apply;
};

xwrite::Mesh& FirstMesh(xwrite::Scene& s) { return s.frames[0].meshes[0]; }

// Each entry breaks one rule of an otherwise whole FullScene. The cube has 8 positions, 6 faces
// and 6 normals, and the scene 2 materials, so indices 8, 6 and 2 are the first out of range; the
// count fields are set to disagree with lists that stay as they are. The huge values strain size
// arithmetic: 0x40000000 entries of 4 bytes come to 2^32, which is 0 in 32 bits.
const std::vector<Damage>& Damages() {
  static const std::vector<Damage> damages = {
      {"vertex count one too many", [](xwrite::Scene& s) { FirstMesh(s).vertexCount = 9; }},
      {"vertex count one too few", [](xwrite::Scene& s) { FirstMesh(s).vertexCount = 7; }},
      {"vertex count huge", [](xwrite::Scene& s) { FirstMesh(s).vertexCount = 0xFFFFFFFFu; }},
      {"face count one too many", [](xwrite::Scene& s) { FirstMesh(s).faceCount = 7; }},
      {"face count one too few", [](xwrite::Scene& s) { FirstMesh(s).faceCount = 5; }},
      {"face count huge", [](xwrite::Scene& s) { FirstMesh(s).faceCount = 0x40000000u; }},
      {"face index out of range", [](xwrite::Scene& s) { FirstMesh(s).faces[3][2] = 8; }},
      {"face of two corners", [](xwrite::Scene& s) { FirstMesh(s).faces[5] = {1, 2}; }},
      {"normal count one too many", [](xwrite::Scene& s) { FirstMesh(s).normalCount = 7; }},
      {"normal count one too few", [](xwrite::Scene& s) { FirstMesh(s).normalCount = 5; }},
      {"normal index out of range", [](xwrite::Scene& s) { FirstMesh(s).normalFaces[2][1] = 6; }},
      {"normal faces fewer than faces",
       [](xwrite::Scene& s) {
         FirstMesh(s).normalFaces.pop_back();
       }},
      {"normal face with other corners", [](xwrite::Scene& s) { FirstMesh(s).normalFaces[1].pop_back(); }},
      {"texture coordinates one short", [](xwrite::Scene& s) { FirstMesh(s).uvs.pop_back(); }},
      {"texture coordinate count wrong", [](xwrite::Scene& s) { FirstMesh(s).uvCount = 9; }},
      {"material index out of range", [](xwrite::Scene& s) { FirstMesh(s).faceMaterials[4] = 2; }},
      {"more face materials than faces", [](xwrite::Scene& s) { FirstMesh(s).faceMaterials.push_back(0); }},
      {"face material count wrong", [](xwrite::Scene& s) { FirstMesh(s).faceMaterialCount = 7; }},
      {"material count huge", [](xwrite::Scene& s) { FirstMesh(s).materialCount = 0x7FFFFFFFu; }},
      {"vertex colour for a missing vertex",
       [](xwrite::Scene& s) {
         FirstMesh(s).colours = {{8, {1, 1, 1, 1}}};
       }},
      {"vertex colour count wrong",
       [](xwrite::Scene& s) {
         FirstMesh(s).colours = {{0, {1, 1, 1, 1}}};
         FirstMesh(s).colourCount = 2;
       }},
  };
  return damages;
}

TEST(XFileDamage, WrongCountsAndIndicesGiveNone) {
  for (const Damage& d : Damages()) {
    for (Encoding e : {Encoding::Text, Encoding::Binary, Encoding::Binary64, Encoding::Compressed}) {
      // Built anew for each pair because apply changes it. The load must fail in each encoding,
      // since text and binary state their counts and values differently.
      xwrite::Scene scene = FullScene();
      d.apply(scene);
      std::vector<uint8_t> bytes = xwrite::Write(scene, e);
      EXPECT_FALSE(Load(bytes)) << d.name << ", encoding " << static_cast<int>(e);
    }
  }
}

TEST(XFileDamage, EveryTruncationGivesNone) {
  for (const EncodingCase& c : kEncodings) {
    std::vector<uint8_t> bytes = xwrite::Write(FullScene(), c.encoding, {c.blockSize});
    ASSERT_TRUE(Load(bytes)) << c.name;
    // n stays below end, so the longest prefix lacks the final byte or, for plain text, the
    // closing brace of the last object. Compressed text gets no such allowance: there a lost byte
    // damages the packed data.
    size_t end = bytes.size();
    // Text may lose its trailing line break and still be whole.
    if (c.encoding == Encoding::Text) end = std::string(bytes.begin(), bytes.end()).rfind('}');
    for (size_t n = 0; n < end; ++n) {
      // A separate copy of exactly n bytes, so that a read past the cut leaves the allocation and
      // a memory checker can report it.
      std::vector<uint8_t> prefix(bytes.begin(), bytes.begin() + static_cast<ptrdiff_t>(n));
      EXPECT_FALSE(Load(prefix)) << c.name << " cut to " << n << " of " << bytes.size() << " bytes";
    }
  }
}

TEST(XFileDamage, BadHeadersGiveNone) {
  std::vector<uint8_t> good = xwrite::Write(FullScene(), Encoding::Binary);
  // Each header spoils one field of the 16 bytes: float size 16, an unknown format word, major
  // version 04, a wrong magic word, and a letter in the version number. The body behind it stays
  // whole, so the refusal comes from the header alone.
  const char* headers[] = {"xof 0302bin 0016", "xof 0302bim 0032", "xof 0402bin 0032", "xog 0302bin 0032",
                           "xof 03x2bin 0032"};
  for (const char* h : headers) {
    std::vector<uint8_t> bytes = good;
    std::copy(h, h + 16, bytes.begin());
    EXPECT_FALSE(Load(bytes)) << h;
  }
}

TEST(XFileDamage, MalformedTextGivesNone) {
  // Apart from the unclosed template, each text spoils the same one-triangle mesh in one place: a
  // value or brace too many, a letter in a number, an open string, a fraction as index, a
  // malformed reference. The last two claim 4294967295 entries, where adding 1 in 32 bits wraps to
  // 0.
  const char* texts[] = {
      "xof 0303txt 0032 Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; 7; }",
      "xof 0303txt 0032 Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; } }",
      "xof 0303txt 0032 Mesh { 3; 0;0;0;, 1;0;0;, 0;1;x;; 1; 3;0,1,2;; }",
      "xof 0303txt 0032 Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; \"unterminated }",
      "xof 0303txt 0032 Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2.5;; }",
      "xof 0303txt 0032 template Mesh { <01> DWORD n; ",
      "xof 0303txt 0032 Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; { Ref 12 } }",
      "xof 0303txt 0032 Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 4294967295;0,1,2;; }",
      "xof 0303txt 0032 Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; MeshNormals { 4294967295; 0;0;1;; 1; 3;0,0,0;; } }",
  };
  for (const char* t : texts) {
    std::string s(t);
    EXPECT_FALSE(Load(std::vector<uint8_t>(s.begin(), s.end()))) << t;
  }
  // The counterpart that must load: the same triangle with a well-formed reference, here a name
  // and an identifier in angle brackets. It shows that the rejections above are due to the damage
  // and not to the base text.
  std::string good = "xof 0303txt 0032 Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; { Ref <01-02> } }";
  EXPECT_TRUE(Load(std::vector<uint8_t>(good.begin(), good.end())));
}

TEST(XFileDamage, FileWithoutTrianglesGivesNone) {
  // Frames, templates and unknown objects but no mesh: parsing succeeds and only the mesh is
  // missing, so the two results are checked separately.
  xwrite::Scene empty;
  empty.templates = true;
  empty.unknownObjects = true;
  empty.frames = {{"nothing", xwrite::Translation(1, 2, 3), {}, {}}};
  for (Encoding e : {Encoding::Text, Encoding::Binary, Encoding::Compressed}) {
    std::vector<uint8_t> bytes = xwrite::Write(empty, e);
    EXPECT_TRUE(formats::ParseXFile(bytes.data(), bytes.size())) << "well-formed, encoding " << static_cast<int>(e);
    EXPECT_FALSE(Load(bytes)) << "but nothing to draw, encoding " << static_cast<int>(e);
  }
}

// --- MSZIP ---

uint16_t U16(const std::vector<uint8_t>& b, size_t at) { return static_cast<uint16_t>(b[at] | (b[at + 1] << 8)); }
void PutU16(std::vector<uint8_t>& b, size_t at, uint16_t v) {
  b[at] = static_cast<uint8_t>(v);
  b[at + 1] = static_cast<uint8_t>(v >> 8);
}

TEST(XFileMszip, DamagedBlocksGiveNone) {
  std::vector<uint8_t> body = xwrite::Body(FullScene(), Encoding::Binary);
  std::vector<size_t> blocks;
  // 300 bytes per block split the body into several. blocks receives the offset of each one,
  // counted from the start of the file with its 16-byte header, as its direct use on the whole
  // file below needs.
  std::vector<uint8_t> packed = xwrite::Mszip(body, 300, &blocks);
  std::vector<uint8_t> good(reinterpret_cast<const uint8_t*>("xof 0303bzip0032"),
                            reinterpret_cast<const uint8_t*>("xof 0303bzip0032") + 16);
  good.insert(good.end(), packed.begin(), packed.end());
  ASSERT_GE(blocks.size(), 3u);
  ASSERT_TRUE(Load(good));
  const size_t second = blocks[1];

  struct Case {
    const char* name;
    std::function<void(std::vector<uint8_t>&)> apply;
  };
  // Each block starts with the uncompressed size (offset 0), the compressed size (2) and the
  // letters CK (4), two bytes each, with deflate data from 6; the compressed size counts CK, hence
  // 2 in the empty block. The file's total size is a little-endian 32-bit number at offset 16 and
  // includes the 16 header bytes before it, so 15 is impossible. Changing the second block keeps
  // the first one valid.
  const Case cases[] = {
      {"signature", [&](std::vector<uint8_t>& b) { b[second + 5] = 'X'; }},
      {"uncompressed size one more", [&](std::vector<uint8_t>& b) { PutU16(b, second, U16(b, second) + 1); }},
      {"uncompressed size one less", [&](std::vector<uint8_t>& b) { PutU16(b, second, U16(b, second) - 1); }},
      {"uncompressed size zero", [&](std::vector<uint8_t>& b) { PutU16(b, second, 0); }},
      {"uncompressed size above 32768", [&](std::vector<uint8_t>& b) { PutU16(b, second, 40000); }},
      {"compressed size one more", [&](std::vector<uint8_t>& b) { PutU16(b, second + 2, U16(b, second + 2) + 1); }},
      {"compressed size one less", [&](std::vector<uint8_t>& b) { PutU16(b, second + 2, U16(b, second + 2) - 1); }},
      {"compressed size beyond the data", [&](std::vector<uint8_t>& b) { PutU16(b, second + 2, 0xFFFF); }},
      {"deflate data garbage", [&](std::vector<uint8_t>& b) { b[second + 6] = 0xFF, b[second + 7] = 0xFF; }},
      {"total size one more", [](std::vector<uint8_t>& b) { ++b[16]; }},
      {"total size one less", [](std::vector<uint8_t>& b) { --b[16]; }},
      {"total size below the header", [](std::vector<uint8_t>& b) { b[16] = 15, b[17] = b[18] = b[19] = 0; }},
      {"total size huge", [](std::vector<uint8_t>& b) { b[16] = b[17] = b[18] = b[19] = 0xFF; }},
      {"a byte after the last block", [](std::vector<uint8_t>& b) { b.push_back(0); }},
      {"an empty block after the last", [](std::vector<uint8_t>& b) { b.insert(b.end(), {0, 0, 2, 0, 'C', 'K'}); }},
      {"blocks swapped",
       [&](std::vector<uint8_t>& b) {
         std::vector<uint8_t> first(b.begin() + static_cast<ptrdiff_t>(blocks[0]), b.begin() + static_cast<ptrdiff_t>(second));
         b.erase(b.begin() + static_cast<ptrdiff_t>(blocks[0]), b.begin() + static_cast<ptrdiff_t>(second));
         // After the erase the second block starts at blocks[0] and is blocks[2] - second bytes
         // long; the first goes in right behind it. Block headers and total size stay correct, so
         // only the order of the contents can give the file away.
         b.insert(b.begin() + static_cast<ptrdiff_t>(blocks[0] + blocks[2] - second), first.begin(), first.end());
       }},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes = good;
    c.apply(bytes);
    EXPECT_FALSE(Load(bytes)) << c.name;
  }
}

}  // namespace
