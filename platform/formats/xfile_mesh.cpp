/*
 * Turns parsed X file content into one world-space triangle mesh. LoadXFileMesh parses the bytes
 * and hands the content to BuildXFileMesh, which first works out a world matrix per frame, then
 * walks the meshes in order and appends their vertices, indices and subset attributes to one
 * shared output. A VertexSplitter made afresh for each mesh places the vertices. One inconsistent
 * mesh or misplaced parent frame refuses the whole result.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "platform/formats/xfile.h"

namespace formats {

namespace {

using Matrix = std::array<float, 16>;

constexpr Matrix kIdentity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
// Doubles as the end mark of the splitter's chains, so no vertex or entry index may reach it.
constexpr uint32_t kNone = std::numeric_limits<uint32_t>::max();

// Row vectors: a x b applies a first.
Matrix Multiply(const Matrix& a, const Matrix& b) {
  Matrix r{};
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      float sum = 0.0f;
      for (int k = 0; k < 4; ++k) sum += a[i * 4 + k] * b[k * 4 + j];
      r[i * 4 + j] = sum;
    }
  }
  return r;
}

// Frame matrices are affine, so w is left out.
void TransformPoint(const Matrix& m, const float* v, float* out) {
  for (int j = 0; j < 3; ++j) out[j] = v[0] * m[j] + v[1] * m[4 + j] + v[2] * m[8 + j] + m[12 + j];
}

// Normals go through the inverse transpose of the 3x3 part, which is its
// cofactor matrix up to a scale; the scale is undone by keeping each normal's
// own length, and a mirroring matrix's sign is kept so normals stay outward.
std::array<float, 9> NormalMatrix(const Matrix& m) {
  auto at = [&](int r, int c) { return m[r * 4 + c]; };
  std::array<float, 9> n{};
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) {
      int r1 = (r + 1) % 3, r2 = (r + 2) % 3, c1 = (c + 1) % 3, c2 = (c + 2) % 3;
      // Stepping the indices cyclically gives each cofactor its sign without a separate factor: r
      // = 0, c = 1 yields m12 * m20 - m10 * m22, the negated minor.
      n[r * 3 + c] = at(r1, c1) * at(r2, c2) - at(r1, c2) * at(r2, c1);
    }
  }
  float det = at(0, 0) * n[0] + at(0, 1) * n[1] + at(0, 2) * n[2];
  if (det < 0.0f) {
    for (float& v : n) v = -v;
  }
  return n;
}

void TransformNormal(const std::array<float, 9>& n, const float* v, float* out) {
  for (int j = 0; j < 3; ++j) out[j] = v[0] * n[j] + v[1] * n[3 + j] + v[2] * n[6 + j];
  float before = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  float after = std::sqrt(out[0] * out[0] + out[1] * out[1] + out[2] * out[2]);
  // A uniform scale of 2 turns (0, 0, 1) into (0, 0, 4), and before / after = 1/4 restores length
  // 1. A zero or overflowing result has no usable direction, so the input normal is kept.
  if (after > 0.0f && std::isfinite(after)) {
    for (int j = 0; j < 3; ++j) out[j] *= before / after;
  } else {
    std::copy_n(v, 3, out);
  }
}

// The arrays of one mesh agree with each other: what the parser guarantees,
// checked again because the content can be built by hand.
bool Consistent(const XMesh& m) {
  size_t vertices = m.positions.size() / 3;
  size_t corners = 0;
  for (uint32_t n : m.faceSizes) {
    if (n < 3) return false;
    corners += n;
  }
  if (m.positions.size() % 3 || corners != m.faceIndices.size()) return false;
  if (m.HasNormals() && (m.normalIndices.size() != corners || m.normals.size() % 3)) return false;
  if (m.HasTexCoords() && m.texCoords.size() != vertices * 2) return false;
  if (m.HasColours() && m.colours.size() != vertices) return false;
  if (m.materialCount && m.faceMaterials.size() != m.faceSizes.size()) return false;
  for (uint32_t i : m.faceIndices) {
    if (i >= vertices) return false;
  }
  for (uint32_t i : m.normalIndices) {
    if (i >= m.normals.size() / 3) return false;
  }
  for (uint32_t a : m.faceMaterials) {
    if (a >= m.materialCount) return false;
  }
  return true;
}

// Gives each distinct (position, normal) pair of one mesh its own vertex,
// in the order the faces first use them.
class VertexSplitter {
 public:
  VertexSplitter(const XMesh& mesh, const Matrix& world, gfx::MeshData& out)
      : mesh_(mesh), world_(world), normalMatrix_(NormalMatrix(world)), out_(out),
        heads_(mesh.positions.size() / 3, kNone) {}

  // Walks the chain of vertices already made for this position and appends one only when the
  // normal index is new: position 5 met with normals 2, 7 and 2 gives two vertices, the third call
  // returning the first. Indices count from the start of the shared output, so later meshes need
  // no rebasing.
  uint32_t Corner(uint32_t position, uint32_t normal) {
    for (uint32_t e = heads_[position]; e != kNone; e = entries_[e].next) {
      if (entries_[e].normal == normal) return entries_[e].vertex;
    }
    uint32_t vertex = static_cast<uint32_t>(out_.vertices.size());
    entries_.push_back({normal, vertex, heads_[position]});
    heads_[position] = static_cast<uint32_t>(entries_.size() - 1);

    gfx::MeshVertex v{};
    TransformPoint(world_, &mesh_.positions[size_t{position} * 3], v.position);
    if (mesh_.HasNormals()) TransformNormal(normalMatrix_, &mesh_.normals[size_t{normal} * 3], v.normal);
    if (mesh_.HasTexCoords()) std::copy_n(&mesh_.texCoords[size_t{position} * 2], 2, v.uv);
    v.colour = mesh_.HasColours() ? mesh_.colours[position] : 0xFFFFFFFFu;
    out_.vertices.push_back(v);
    return vertex;
  }

 private:
  struct Entry {
    uint32_t normal;
    uint32_t vertex;
    uint32_t next;
  };
  // References, not copies: mesh, matrix and output must outlive the splitter.
  const XMesh& mesh_;
  const Matrix& world_;
  std::array<float, 9> normalMatrix_;
  gfx::MeshData& out_;
  std::vector<uint32_t> heads_;
  std::vector<Entry> entries_;
};

}  // namespace

std::optional<XFileMesh> BuildXFileMesh(const XFileContent& content) {
  std::vector<Matrix> world(content.frames.size());
  for (size_t i = 0; i < content.frames.size(); ++i) {
    const XFrame& frame = content.frames[i];
    Matrix local;
    std::copy_n(frame.matrix, 16, local.begin());
    // A parent must come before its child, so its world matrix is already filled in when the next
    // line reads it; a frame naming itself or a later one is refused.
    if (frame.parent >= static_cast<int>(i)) return std::nullopt;
    world[i] = frame.parent < 0 ? local : Multiply(local, world[static_cast<size_t>(frame.parent)]);
  }

  XFileMesh result;
  gfx::MeshData& out = result.mesh;
  // Each flag stays true only if every mesh has that data; one mesh without it clears the flag for
  // the whole output.
  out.hasNormals = out.hasTexCoords = out.hasColours = !content.meshes.empty();
  uint32_t subsetBase = 0;
  for (const XMesh& mesh : content.meshes) {
    if (!Consistent(mesh) || mesh.frame >= static_cast<int>(world.size())) return std::nullopt;
    // Each corner adds at most one vertex, so this bound keeps every new index below kNone.
    if (out.vertices.size() + mesh.faceIndices.size() >= kNone) return std::nullopt;
    const Matrix& matrix = mesh.frame < 0 ? kIdentity : world[static_cast<size_t>(mesh.frame)];
    VertexSplitter splitter(mesh, matrix, out);
    size_t corner = 0;
    for (size_t f = 0; f < mesh.faceSizes.size(); ++f) {
      uint32_t corners = mesh.faceSizes[f];
      uint32_t attribute = subsetBase + (mesh.materialCount ? mesh.faceMaterials[f] : 0);
      // Without normals each corner passes 0, so corners that share a position share a vertex.
      auto vertexAt = [&](uint32_t k) {
        return splitter.Corner(mesh.faceIndices[corner + k], mesh.HasNormals() ? mesh.normalIndices[corner + k] : 0);
      };
      uint32_t first = vertexAt(0);
      uint32_t previous = vertexAt(1);
      // Fans the polygon around its first corner: corners 0 to 4 become (0, 1, 2), (0, 2, 3) and
      // (0, 3, 4), with one attribute per triangle.
      for (uint32_t k = 2; k < corners; ++k) {
        uint32_t next = vertexAt(k);
        out.indices.insert(out.indices.end(), {first, previous, next});
        out.attributes.push_back(attribute);
        previous = next;
      }
      corner += corners;
    }
    // A mesh without materials still takes one subset: material counts 2, 0 and 3 give bases 0, 2
    // and 3 and a subsetCount of 6, while result.materialCount is 5.
    subsetBase += std::max(mesh.materialCount, 1u);
    result.materialCount += mesh.materialCount;
    out.hasNormals = out.hasNormals && mesh.HasNormals();
    out.hasTexCoords = out.hasTexCoords && mesh.HasTexCoords();
    out.hasColours = out.hasColours && mesh.HasColours();
  }
  if (out.indices.empty()) return std::nullopt;
  out.subsetCount = subsetBase;
  return result;
}

std::optional<XFileMesh> LoadXFileMesh(const void* data, size_t size, std::string* why) {
  std::optional<XFileContent> content = ParseXFile(data, size, why);
  if (!content) return std::nullopt;
  std::optional<XFileMesh> mesh = BuildXFileMesh(*content);
  // A parse failure has returned above with its own reason, so this text covers only what
  // BuildXFileMesh refuses.
  if (!mesh && why) *why = "no usable triangles (a mesh's indices or counts do not agree)";
  return mesh;
}

}  // namespace formats
