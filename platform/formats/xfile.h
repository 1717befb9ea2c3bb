#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/mesh_data.h"

// DirectX X files: text, binary and MSZIP-compressed binary or text, with 32-
// or 64-bit floats. Frames and meshes are read; everything else is checked for
// shape and skipped. Malformed input of any kind gives none.
namespace formats {

// Far above any mesh the program carries (the largest file is 340 KB): a
// larger file is refused before it is read.
constexpr size_t kLargestXFile = size_t{64} << 20;

enum class XEncoding { Text, Binary, CompressedText, CompressedBinary };

const char* XEncodingName(XEncoding encoding);

struct XFrame {
  std::string name;
  int parent = -1;  // index into XFileContent::frames, -1 at the top
  // Row-major, row vectors (v x M), translation in row 3; relative to the parent.
  float matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
};

// One Mesh object as the file has it, before frames are applied.
struct XMesh {
  std::string name;
  int frame = -1;  // the frame holding it, -1 at the top level
  std::vector<float> positions;         // 3 per vertex
  std::vector<uint32_t> faceSizes;      // corners of each polygon (3 or more)
  std::vector<uint32_t> faceIndices;    // all corners, polygon after polygon
  std::vector<float> normals;           // 3 per normal
  std::vector<uint32_t> normalIndices;  // parallel to faceIndices
  std::vector<float> texCoords;         // 2 per vertex
  std::vector<uint32_t> colours;        // per vertex, 0xAARRGGBB
  uint32_t materialCount = 0;           // 0 when the mesh has no material list
  std::vector<uint32_t> faceMaterials;  // one per polygon when materialCount > 0

  bool HasNormals() const { return !normalIndices.empty(); }
  bool HasTexCoords() const { return !texCoords.empty(); }
  bool HasColours() const { return !colours.empty(); }
};

struct XFileContent {
  XEncoding encoding = XEncoding::Binary;
  int floatBits = 32;
  std::vector<XFrame> frames;  // parents come before their children
  std::vector<XMesh> meshes;
};

// The whole file checked and read; none when anything in it is malformed,
// with the reason, for the user, in *why when it is given.
std::optional<XFileContent> ParseXFile(const void* data, size_t size, std::string* why = nullptr);

struct XFileMesh {
  gfx::MeshData mesh;
  // Materials the file declares, summed over its meshes. The mesh's
  // subsetCount is this plus one for every mesh without a material list,
  // which keeps such a mesh drawable as one subset.
  uint32_t materialCount = 0;
};

// Every mesh moved by the frames that hold it (combined down the hierarchy)
// and merged into one: polygons become triangle fans, corners that share a
// position but not a normal become separate vertices, and each mesh's
// materials follow those of the meshes before it. None without triangles.
std::optional<XFileMesh> BuildXFileMesh(const XFileContent& content);

// ParseXFile then BuildXFileMesh; the reason for none in *why when given.
std::optional<XFileMesh> LoadXFileMesh(const void* data, size_t size, std::string* why = nullptr);

}  // namespace formats
