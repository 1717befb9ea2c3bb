// Extruded letters of the face the system finds: the outline's points on
// the mesh, caps and walls facing outward, the face's own advances, holes
// left open, and nothing where there is no face or no letter.
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/text/glyph_meshes.h"

namespace text {
namespace {

// The scroller's letters: a thousandth of an em deviation, 0.4 em deep.
constexpr GlyphShape kShape{0.001f, 0.4f};
constexpr float kOnPoint = 1e-5f;

struct V3 {
  double x, y, z;
};
V3 PositionOf(const gfx::MeshData& m, uint32_t i) {
  const float* p = m.vertices[i].position;
  return {p[0], p[1], p[2]};
}
V3 NormalOf(const gfx::MeshData& m, uint32_t i) {
  const float* n = m.vertices[i].normal;
  return {n[0], n[1], n[2]};
}
V3 Minus(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
V3 Cross(V3 a, V3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double Dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// The triangles of the front cap as xy triples, for inside tests.
struct FrontCap {
  std::vector<std::array<V3, 3>> triangles;

  explicit FrontCap(const gfx::MeshData& m) {
    for (size_t i = 0; i < m.indices.size(); i += 3) {
      const uint32_t a = m.indices[i], b = m.indices[i + 1], c = m.indices[i + 2];
      if (NormalOf(m, a).z > 0.99 && PositionOf(m, a).z == 0)
        triangles.push_back({PositionOf(m, a), PositionOf(m, b), PositionOf(m, c)});
    }
  }
  bool Covers(double x, double y) const {
    for (const auto& t : triangles) {
      auto side = [&](const V3& p, const V3& q) { return (q.x - p.x) * (y - p.y) - (q.y - p.y) * (x - p.x); };
      if (side(t[0], t[1]) >= 0 && side(t[1], t[2]) >= 0 && side(t[2], t[0]) >= 0) return true;
    }
    return false;
  }
};

std::array<double, 4> Bounds(const gfx::MeshData& m) {  // x0, y0, x1, y1
  std::array<double, 4> b{1e9, 1e9, -1e9, -1e9};
  for (const auto& v : m.vertices) {
    b[0] = std::min<double>(b[0], v.position[0]);
    b[1] = std::min<double>(b[1], v.position[1]);
    b[2] = std::max<double>(b[2], v.position[0]);
    b[3] = std::max<double>(b[3], v.position[1]);
  }
  return b;
}

// The test's own reading of the face, beside the one under test.
class FreeTypeFace {
 public:
  explicit FreeTypeFace(const FontFace& font) {
    if (FT_Init_FreeType(&library) == 0) FT_New_Face(library, font.path.c_str(), font.index, &face);
  }
  ~FreeTypeFace() {
    if (face) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
  }
  FT_Face operator->() const { return face; }
  FT_Face operator*() const { return face; }
  explicit operator bool() const { return face != nullptr; }
  double Em() const { return face->units_per_EM; }

 private:
  FT_Library library = nullptr;
  FT_Face face = nullptr;
};

class GlyphMeshesTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    static const std::optional<FontFace> found = FindLetterFace();
    face = found ? &*found : nullptr;
  }
  void SetUp() override {
    if (!face) GTEST_SKIP() << "no face of the letter list is installed (fonts-roboto-unhinted, fonts-open-sans, "
                               "fonts-liberation)";
  }
  static GlyphMesh Build(char c) {
    std::vector<GlyphMesh> meshes = BuildGlyphMeshes(*face, std::string(1, c), kShape);
    return meshes.empty() ? GlyphMesh{} : std::move(meshes.front());
  }
  static const FontFace* face;
};
const FontFace* GlyphMeshesTest::face = nullptr;

const char kLetters[] = {'A', 'O', '8', 'g', '@', '&', static_cast<char>(0xA3)};

TEST_F(GlyphMeshesTest, TheFaceFoundIsTheFamilyItNames) {
  const char* const listed[] = {"Impact", "Roboto Condensed", "Open Sans Condensed", "Liberation Sans Narrow",
                                "Yanone Kaffeesatz"};
  EXPECT_NE(std::find(std::begin(listed), std::end(listed), face->family), std::end(listed)) << face->family;
  FreeTypeFace ft(*face);
  ASSERT_TRUE(ft) << face->path;
  // fontconfig offers substitutes under a requested name; the file itself
  // must be of the family.
  EXPECT_EQ(std::string(ft->family_name), face->family) << face->path;
  EXPECT_FALSE(ft->style_flags & FT_STYLE_FLAG_ITALIC);
  std::printf("letter face: %s %s (%s)\n", face->family.c_str(), face->style.c_str(), face->path.c_str());
}

TEST_F(GlyphMeshesTest, OutlinePointsLieOnBothCapsAndTheAdvanceIsTheFaces) {
  FreeTypeFace ft(*face);
  ASSERT_TRUE(ft);
  for (char c : kLetters) {
    SCOPED_TRACE(testing::Message() << "character 0x" << std::hex << (static_cast<unsigned>(c) & 0xFF));
    const GlyphMesh glyph = Build(c);
    ASSERT_FALSE(glyph.mesh.indices.empty());
    const FT_UInt index = FT_Get_Char_Index(*ft, static_cast<unsigned char>(c));
    ASSERT_NE(index, 0u);
    FT_Fixed advance = 0;
    ASSERT_EQ(FT_Get_Advance(*ft, index, FT_LOAD_NO_SCALE, &advance), 0);
    EXPECT_NEAR(glyph.advance, advance / ft.Em(), 1e-6);

    ASSERT_EQ(FT_Load_Glyph(*ft, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING), 0);
    const FT_Outline& outline = ft->glyph->outline;
    int missing = 0;
    for (int p = 0; p < outline.n_points; ++p) {
      if (!(FT_CURVE_TAG(outline.tags[p]) == FT_CURVE_TAG_ON)) continue;
      const double x = outline.points[p].x / ft.Em(), y = outline.points[p].y / ft.Em();
      for (const double z : {0.0, -double(kShape.extrusion)}) {
        const bool found = std::any_of(glyph.mesh.vertices.begin(), glyph.mesh.vertices.end(), [&](const auto& v) {
          return std::abs(v.position[0] - x) < kOnPoint && std::abs(v.position[1] - y) < kOnPoint &&
                 std::abs(v.position[2] - z) < kOnPoint;
        });
        missing += found ? 0 : 1;
      }
    }
    EXPECT_EQ(missing, 0);
  }
}

// Each triangle turns counter-clockwise about its normal (so clockwise
// culling from the camera's side keeps it); caps face +z at z = 0 and -z at
// the back; walls point out of the letter: just outside one is uncovered,
// just inside covered.
TEST_F(GlyphMeshesTest, CapsAndWallsFaceOutward) {
  for (char c : kLetters) {
    SCOPED_TRACE(testing::Message() << "character 0x" << std::hex << (static_cast<unsigned>(c) & 0xFF));
    const GlyphMesh glyph = Build(c);
    const gfx::MeshData& m = glyph.mesh;
    ASSERT_FALSE(m.indices.empty());
    EXPECT_TRUE(m.hasNormals);
    EXPECT_EQ(m.subsetCount, 1u);
    ASSERT_EQ(m.attributes.size() * 3, m.indices.size());
    const FrontCap cap(m);
    int front = 0, back = 0, walls = 0, misturned = 0, wallsInward = 0;
    for (size_t i = 0; i < m.indices.size(); i += 3) {
      const V3 a = PositionOf(m, m.indices[i]), b = PositionOf(m, m.indices[i + 1]), c3 = PositionOf(m, m.indices[i + 2]);
      const V3 n = NormalOf(m, m.indices[i]);
      if (Dot(Cross(Minus(b, a), Minus(c3, a)), n) <= 0) ++misturned;
      if (n.z > 0.99) {
        ++front;
        EXPECT_TRUE(a.z == 0 && b.z == 0 && c3.z == 0);
      } else if (n.z < -0.99) {
        ++back;
        EXPECT_FLOAT_EQ(a.z, -kShape.extrusion);
      } else {
        ++walls;
        EXPECT_NEAR(n.z, 0, 1e-6);
        // The triangle's edge along one cap, and a step off its middle.
        const V3& p = a.z == b.z ? a : (b.z == c3.z ? b : c3);
        const V3& q = a.z == b.z ? b : (b.z == c3.z ? c3 : a);
        const V3 facing = Cross(Minus(b, a), Minus(c3, a));
        const double length = std::hypot(facing.x, facing.y);
        const double mx = (p.x + q.x) / 2, my = (p.y + q.y) / 2, step = 1e-5;
        if (cap.Covers(mx + facing.x / length * step, my + facing.y / length * step) ||
            !cap.Covers(mx - facing.x / length * step, my - facing.y / length * step))
          ++wallsInward;
      }
    }
    EXPECT_EQ(misturned, 0);
    EXPECT_GT(front, 0);
    EXPECT_EQ(front, back);
    EXPECT_GT(walls, 0);
    EXPECT_EQ(wallsInward, 0) << "of " << walls << " walls";
  }
}

// Along the vertical through the middle of the letter: filled, open,
// filled for "O"; three filled runs for "8"; one for "I".
TEST_F(GlyphMeshesTest, HolesStayOpen) {
  const struct {
    char c;
    int filledRuns;
  } cases[] = {{'O', 2}, {'8', 3}, {'I', 1}};
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.c);
    const GlyphMesh glyph = Build(tc.c);
    ASSERT_FALSE(glyph.mesh.indices.empty());
    const FrontCap cap(glyph.mesh);
    const auto b = Bounds(glyph.mesh);
    const double x = (b[0] + b[2]) / 2;
    int runs = 0;
    bool inside = false;
    constexpr int kSamples = 1000;
    for (int i = 0; i <= kSamples; ++i) {
      const bool covered = cap.Covers(x, b[1] + (b[3] - b[1]) * i / kSamples);
      if (covered && !inside) ++runs;
      inside = covered;
    }
    EXPECT_EQ(runs, tc.filledRuns);
  }
}

TEST_F(GlyphMeshesTest, OneEntryPerByteAndTheSpaceHasOnlyAnAdvance) {
  const std::string text = std::string("A ") + static_cast<char>(0xA3) + "A";
  const std::vector<GlyphMesh> meshes = BuildGlyphMeshes(*face, text, kShape);
  ASSERT_EQ(meshes.size(), 4u);
  EXPECT_GT(meshes[1].advance, 0);
  EXPECT_TRUE(meshes[1].mesh.indices.empty());
  EXPECT_TRUE(meshes[1].mesh.vertices.empty());
  EXPECT_FALSE(meshes[2].mesh.indices.empty());
  EXPECT_EQ(meshes[0].advance, meshes[3].advance);
  EXPECT_EQ(meshes[0].mesh.indices, meshes[3].mesh.indices);
  // A heavy condensed letter is narrower than an em and at least a third of one.
  EXPECT_LT(meshes[0].advance, 1.0f);
  EXPECT_GT(meshes[0].advance, 0.33f);
}

// A byte that names no character in Windows-1252, and a control character
// no face draws: no triangles and no advance, so nothing can loop on them.
TEST_F(GlyphMeshesTest, LettersThatCannotBeBuiltHaveNoAdvance) {
  for (const char c : {static_cast<char>(0x81), '\x01'}) {
    const GlyphMesh glyph = Build(c);
    EXPECT_EQ(glyph.advance, 0);
    EXPECT_TRUE(glyph.mesh.indices.empty());
  }
}

TEST(GlyphMeshesWithoutAFace, AFileThatIsNoFontGivesNoLetters) {
  const char* source = std::getenv("KV_SOURCE_DIR");
  const std::string notAFont = std::string(source ? source : ".") + "/README.md";
  for (const std::string& path : {std::string("/nonexistent/face.ttf"), notAFont})
    EXPECT_TRUE(BuildGlyphMeshes({path, 0, "Impact", "Regular"}, "AB", kShape).empty()) << path;
}

// fontconfig pointed at a configuration that names no font folder: no face
// is found, no letters are built, and one line names the faces looked for.
TEST(GlyphMeshesWithoutAFace, NoInstalledFontGivesNoLettersAndSaysWhatWasLookedFor) {
  const std::filesystem::path config = std::filesystem::temp_directory_path() / "kv_no_fonts.conf";
  std::ofstream(config) << "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n";
  const char* previous = std::getenv("FONTCONFIG_FILE");
  const std::string kept = previous ? previous : "";
  setenv("FONTCONFIG_FILE", config.c_str(), 1);
  const std::optional<FontFace> face = FindLetterFace();
  ::testing::internal::CaptureStderr();
  const std::vector<GlyphMesh> meshes = BuildLetterMeshes("AB", kShape);
  const std::string errors = ::testing::internal::GetCapturedStderr();
  if (previous) {
    setenv("FONTCONFIG_FILE", kept.c_str(), 1);
  } else {
    unsetenv("FONTCONFIG_FILE");
  }
  std::filesystem::remove(config);
  EXPECT_FALSE(face.has_value()) << face->path;
  EXPECT_TRUE(meshes.empty());
  EXPECT_EQ(errors,
            "kelvane: no font for the scroller's letters: none of Impact, Roboto Condensed, Open Sans Condensed, "
            "Liberation Sans Narrow, Yanone Kaffeesatz (bold or heavier) is installed; the scroller draws nothing\n");
}

}  // namespace
}  // namespace text
