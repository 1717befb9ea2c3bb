/*
 * Builds one triangle mesh from a letter's contours and its flat cap. ExtrudeGlyph adds the cap
 * twice, at the front and at the back, then a quad of wall per contour edge, all into one
 * MeshBuilder. Caps and walls share no vertices, because a vertex holds a single normal and the
 * rim between them has to stay sharp. Finish moves the mesh out of the builder, so it comes last.
 */
#include "platform/text/glyph_extrusion.h"

#include <cmath>
#include <cstdint>
#include <utility>

namespace text {
namespace {

// Side walls meeting at less than this angle share a normal, so flattened
// curves shade round while corners stay sharp.
constexpr double kSmoothAngleDegrees = 40;
constexpr uint32_t kOpaqueWhite = 0xFFFFFFFF;

struct Vec3 {
  double x, y, z;
};

Vec3 Cross(const Vec3& a, const Vec3& b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double Dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec3 Minus(const Vec3& a, const Vec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

Vec3 Normalised(const Vec3& v) {
  const double length = std::sqrt(Dot(v, v));
  // A zero vector comes back unchanged rather than divided by zero.
  return length > 0 ? Vec3{v.x / length, v.y / length, v.z / length} : v;
}

class MeshBuilder {
 public:
  uint32_t Vertex(Point2 p, double z, const Vec3& normal) {
    mesh.vertices.push_back({{static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(z)},
                             {static_cast<float>(normal.x), static_cast<float>(normal.y), static_cast<float>(normal.z)},
                             {0, 0},
                             kOpaqueWhite});
    return static_cast<uint32_t>(mesh.vertices.size() - 1);
  }
  // Wound counter-clockwise about `facing`, whatever order a, b, c come in.
  void Triangle(uint32_t a, uint32_t b, uint32_t c, const Vec3& facing) {
    // The cross product points to the side from which a, b, c run counter-clockwise; a negative
    // dot product means that is the side away from facing. The back cap relies on this swap, as
    // its indices arrive counter-clockwise seen from +z.
    if (Dot(Cross(Minus(Position(b), Position(a)), Minus(Position(c), Position(a))), facing) < 0) std::swap(b, c);
    mesh.indices.insert(mesh.indices.end(), {a, b, c});
    mesh.attributes.push_back(0);
  }
  gfx::MeshData Finish() {
    mesh.subsetCount = mesh.indices.empty() ? 0 : 1;
    mesh.hasNormals = true;
    return std::move(mesh);
  }

 private:
  Vec3 Position(uint32_t i) const {
    const float* p = mesh.vertices[i].position;
    return {p[0], p[1], p[2]};
  }
  gfx::MeshData mesh;
};

void AddCap(MeshBuilder& builder, const CapTriangles& cap, double z, const Vec3& normal) {
  // Maps cap point to mesh vertex: with 4 points, point 0 is vertex 0 in the front cap but vertex
  // 4 in the back one.
  std::vector<uint32_t> first;
  first.reserve(cap.points.size());
  for (const Point2& p : cap.points) first.push_back(builder.Vertex(p, z, normal));
  for (size_t i = 0; i + 2 < cap.indices.size(); i += 3)
    builder.Triangle(first[cap.indices[i]], first[cap.indices[i + 1]], first[cap.indices[i + 2]], normal);
}

// Outward: the filled side lies left of the edge from a to b.
Vec3 WallNormal(const Point2& a, const Point2& b) { return Normalised({b.y - a.y, a.x - b.x, 0}); }

void AddWalls(MeshBuilder& builder, const Contour& contour, double depth) {
  const size_t n = contour.size();
  std::vector<Vec3> walls(n);  // wall i runs from point i to point i + 1
  for (size_t i = 0; i < n; ++i) walls[i] = WallNormal(contour[i], contour[(i + 1) % n]);
  // Unit normals have the cosine of their angle as dot product, and a larger cosine is a smaller
  // angle. The limit is about 0.766: a bend of 10 degrees gives 0.985 and is blended, a right
  // angle gives 0 and keeps its own normal.
  const double smoothCos = std::cos(kSmoothAngleDegrees * std::acos(-1.0) / 180);
  auto blend = [&](const Vec3& own, const Vec3& neighbour) {
    return Dot(own, neighbour) >= smoothCos ? Normalised({own.x + neighbour.x, own.y + neighbour.y, 0}) : own;
  };
  for (size_t i = 0; i < n; ++i) {
    const Point2& a = contour[i];
    const Point2& b = contour[(i + 1) % n];
    // Adding n first keeps the unsigned index from wrapping at i = 0, where the previous wall is n
    // - 1.
    const Vec3 atA = blend(walls[i], walls[(i + n - 1) % n]);
    const Vec3 atB = blend(walls[i], walls[(i + 1) % n]);
    const uint32_t frontA = builder.Vertex(a, 0, atA), backA = builder.Vertex(a, -depth, atA);
    const uint32_t frontB = builder.Vertex(b, 0, atB), backB = builder.Vertex(b, -depth, atB);
    // The winding is tested against the wall's flat normal, not the blended ones, which lean
    // towards the neighbours.
    builder.Triangle(frontA, backA, frontB, walls[i]);
    builder.Triangle(frontB, backA, backB, walls[i]);
  }
}

}  // namespace

gfx::MeshData ExtrudeGlyph(const std::vector<Contour>& contours, const CapTriangles& cap, double depth) {
  MeshBuilder builder;
  AddCap(builder, cap, 0, {0, 0, 1});
  AddCap(builder, cap, -depth, {0, 0, -1});
  for (const Contour& contour : contours) AddWalls(builder, contour, depth);
  return builder.Finish();
}

}  // namespace text
