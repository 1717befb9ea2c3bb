// Prints, for each X file given, what the program's reader sees in it: the
// encoding, the frames, each mesh with its counts, and the merged mesh the
// program would upload (vertices after splitting, triangles, subsets and the
// bounding box). Exits with 1 when a file cannot be read.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/formats/xfile.h"

namespace {

// The comparison is exact, so a matrix that is off by rounding alone is printed in full.
bool IsIdentity(const float* m) {
  for (int i = 0; i < 16; ++i) {
    // In a flat 4x4 array the diagonal sits at indices 0, 5, 10 and 15, the multiples of 5.
    if (m[i] != (i % 5 == 0 ? 1.0f : 0.0f)) return false;
  }
  return true;
}

// Walks the parent links up to a negative index, which marks a root. A root gives 0 and its child
// 1. The chain must not loop back on itself, or the walk would not end.
int Depth(const formats::XFileContent& content, int frame) {
  int depth = 0;
  for (int f = content.frames[static_cast<size_t>(frame)].parent; f >= 0; f = content.frames[static_cast<size_t>(f)].parent) ++depth;
  return depth;
}

void PrintFrames(const formats::XFileContent& content) {
  std::printf("  frames: %zu\n", content.frames.size());
  for (size_t i = 0; i < content.frames.size(); ++i) {
    const formats::XFrame& f = content.frames[i];
    // The width argument pads an empty string, so a frame at depth 2 gets 4 spaces on top of the
    // fixed 4.
    std::printf("    %*s%s", 2 * Depth(content, static_cast<int>(i)), "", f.name.empty() ? "(unnamed)" : f.name.c_str());
    if (IsIdentity(f.matrix)) {
      std::printf(": identity\n");
    } else {
      std::printf(": matrix");
      for (int r = 0; r < 4; ++r) {
        std::printf(" [%g %g %g %g]", static_cast<double>(f.matrix[r * 4]), static_cast<double>(f.matrix[r * 4 + 1]),
                    static_cast<double>(f.matrix[r * 4 + 2]), static_cast<double>(f.matrix[r * 4 + 3]));
      }
      std::printf("\n");
    }
  }
}

void PrintMeshes(const formats::XFileContent& content) {
  std::printf("  meshes: %zu\n", content.meshes.size());
  for (const formats::XMesh& m : content.meshes) {
    size_t triangles = 0;
    uint32_t largest = 0;
    // A polygon of n corners splits into n - 2 triangles: a quad adds 2, a pentagon 3. The count
    // relies on faces having at least 3 corners.
    for (uint32_t n : m.faceSizes) triangles += n - 2, largest = std::max(largest, n);
    const char* frame = m.frame < 0 ? "(top level)" : content.frames[static_cast<size_t>(m.frame)].name.c_str();
    // Positions are a flat list of three floats per vertex, so 24 floats print as 8 vertices.
    std::printf("    %s in %s: %zu vertices, %zu faces (largest %u corners, %zu triangles)\n",
                m.name.empty() ? "(unnamed)" : m.name.c_str(), frame, m.positions.size() / 3, m.faceSizes.size(),
                largest, triangles);
    std::printf("      normals: %zu, texture coordinates: %s, vertex colours: %s, materials: %u%s\n",
                m.normals.size() / 3, m.HasTexCoords() ? "yes" : "no", m.HasColours() ? "yes" : "no",
                m.materialCount, m.materialCount ? "" : " (no material list)");
  }
}

void PrintMerged(const formats::XFileMesh& merged) {
  const gfx::MeshData& m = merged.mesh;
  std::printf("  merged: %zu vertices, %zu triangles, %u subsets (%u materials declared)\n", m.vertices.size(),
              m.attributes.size(), m.subsetCount, merged.materialCount);
  // Attributes hold one subset index per triangle, each of which must be below subsetCount to stay
  // inside this tally.
  std::vector<size_t> perSubset(m.subsetCount, 0);
  for (uint32_t a : m.attributes) ++perSubset[a];
  std::printf("  triangles per subset:");
  for (size_t i = 0; i < perSubset.size(); ++i) std::printf(" %zu:%zu", i, perSubset[i]);
  std::printf("\n");
  // The box starts from the first vertex, so the mesh must not be empty. Starting from zero would
  // pull the origin into the box: x values from 5 to 7 would report a low of 0.
  float lo[3] = {m.vertices[0].position[0], m.vertices[0].position[1], m.vertices[0].position[2]};
  float hi[3] = {lo[0], lo[1], lo[2]};
  for (const gfx::MeshVertex& v : m.vertices) {
    for (int i = 0; i < 3; ++i) lo[i] = std::min(lo[i], v.position[i]), hi[i] = std::max(hi[i], v.position[i]);
  }
  std::printf("  bounding box: (%g, %g, %g) to (%g, %g, %g), size %g x %g x %g\n", static_cast<double>(lo[0]),
              static_cast<double>(lo[1]), static_cast<double>(lo[2]), static_cast<double>(hi[0]),
              static_cast<double>(hi[1]), static_cast<double>(hi[2]), static_cast<double>(hi[0] - lo[0]),
              static_cast<double>(hi[1] - lo[1]), static_cast<double>(hi[2] - lo[2]));
}

bool Describe(const char* path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "%s: cannot open\n", path);
    return false;
  }
  // The extra parentheses around the first iterator stop the line from being parsed as a function
  // declaration.
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::printf("%s (%zu bytes)\n", path, bytes.size());
  std::optional<formats::XFileContent> content = formats::ParseXFile(bytes.data(), bytes.size());
  if (!content) {
    std::printf("  not a readable X file\n");
    return false;
  }
  std::printf("  encoding: %s, %d-bit floats\n", formats::XEncodingName(content->encoding), content->floatBits);
  PrintFrames(*content);
  PrintMeshes(*content);
  std::optional<formats::XFileMesh> merged = formats::BuildXFileMesh(*content);
  if (!merged) {
    std::printf("  no triangles: the program would load nothing\n");
    // A file that parses but yields no triangles counts as a failure too, after its frames and
    // meshes have been printed.
    return false;
  }
  PrintMerged(*merged);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: xinfo FILE.x...\n");
    return 2;
  }
  bool ok = true;
  // Describe stands left of && so that it still runs after an earlier file has failed; the other
  // order would skip the remaining files.
  for (int i = 1; i < argc; ++i) ok = Describe(argv[i]) && ok;
  return ok ? 0 : 1;
}
