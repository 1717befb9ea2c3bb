#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Writes small X files in every encoding from a plain description, so tests
// can state a scene once and read it back as text, binary (32- or 64-bit
// floats) and MSZIP. Counts can be overridden to write deliberately wrong files.
namespace xwrite {

using Vec2 = std::array<float, 2>;
using Vec3 = std::array<float, 3>;
using Polygon = std::vector<uint32_t>;

struct Material {
  std::array<float, 4> colour{1, 1, 1, 1};
  float power = 8;
  Vec3 specular{0, 0, 0};
  Vec3 emissive{0, 0, 0};
  std::string texture;  // TextureFilename when not empty
};

struct Mesh {
  std::string name;
  std::vector<Vec3> positions;
  std::vector<Polygon> faces;
  std::vector<Vec3> normals;         // MeshNormals when not empty
  std::vector<Polygon> normalFaces;
  std::vector<Vec2> uvs;             // MeshTextureCoords when not empty
  std::vector<std::pair<uint32_t, std::array<float, 4>>> colours;  // MeshVertexColors when not empty
  bool materialList = false;
  std::vector<Material> materials;
  std::vector<uint32_t> faceMaterials;
  // Declared counts that differ from the data, for damaged files.
  std::optional<uint32_t> vertexCount, faceCount, normalCount, normalFaceCount, uvCount, colourCount,
      materialCount, faceMaterialCount;
};

struct Frame {
  std::string name;
  std::optional<std::array<float, 16>> matrix;  // FrameTransformMatrix when set
  std::vector<Mesh> meshes;
  std::vector<Frame> children;
};

struct Scene {
  bool templates = false;       // declarations of the standard templates first
  bool unknownObjects = false;  // objects no reader knows, at every level
  std::vector<Frame> frames;
  std::vector<Mesh> meshes;     // outside any frame
};

enum class Encoding { Text, Binary, Binary64, Compressed, CompressedText };

struct Options {
  size_t blockSize = 32768;         // MSZIP block size, smaller to force several blocks
  bool wideStringTerminator = false;  // binary strings end with a 32-bit separator word
};

// The token stream or text, without the 16-byte header.
std::vector<uint8_t> Body(const Scene& scene, Encoding encoding, const Options& options = {});
std::vector<uint8_t> Write(const Scene& scene, Encoding encoding, const Options& options = {});

// MSZIP as the readers expect: size of header + data, then the blocks.
// blockOffsets (when given) receives where each block's header starts.
std::vector<uint8_t> Mszip(const std::vector<uint8_t>& data, size_t blockSize,
                           std::vector<size_t>* blockOffsets = nullptr);

// Matrices, row vectors with translation in row 3.
std::array<float, 16> Translation(float x, float y, float z);
std::array<float, 16> Scaling(float x, float y, float z);
std::array<float, 16> RotationZ90();  // +X to +Y

// A unit cube of six quads with one normal per side: 8 positions, 6 faces.
Mesh Cube(const std::string& name);

}  // namespace xwrite
