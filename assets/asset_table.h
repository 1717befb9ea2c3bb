#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

// One asset loaded ahead of use: its resource id and its asset name (its
// path in the data folder, kept for the record; loaders find data by id).
struct AssetRow {
  int32_t id;
  const char* name;
};

inline constexpr int32_t MeshAssetCount = 13;
inline constexpr int32_t ShaderAssetCount = 18;
inline constexpr int32_t TextureAssetCount = 50;

// The 81 preloaded assets in preload order: meshes, shader programs, textures.
struct AssetTableRows {
  AssetRow meshes[MeshAssetCount];
  AssetRow shaders[ShaderAssetCount];
  AssetRow textures[TextureAssetCount];
};

extern const AssetTableRows AssetTable;

enum class AssetKind { Mesh, Shader, Texture };
struct AssetOfFile {
  AssetKind kind;
  const AssetRow* row;
};
// The table's asset read from the file of that name in the data folder
// (KELVANE_DATA); none for any other file.
std::optional<AssetOfFile> FindAssetOfFile(std::string_view file);
