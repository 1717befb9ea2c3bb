#pragma once
#include <cstdint>
#include <memory>

namespace gfx {

class Surface;

// A sampled picture: top-left texel first. Loaded textures carry a full mip
// chain; render targets have one level and a surface to draw into.
class Texture : public std::enable_shared_from_this<Texture> {
 public:
  virtual ~Texture() = default;
  uint32_t Width() const { return width; }
  uint32_t Height() const { return height; }
  uint32_t Levels() const { return levels; }
  bool IsRenderTarget() const { return renderTarget; }
  // Level 0 of a render target; none for any other level or texture.
  // The surface keeps its texture alive.
  virtual std::shared_ptr<Surface> GetSurfaceLevel(uint32_t level) = 0;

 protected:
  Texture(uint32_t w, uint32_t h, uint32_t levelCount, bool isTarget)
      : width(w), height(h), levels(levelCount), renderTarget(isTarget) {}

 private:
  uint32_t width, height, levels;
  bool renderTarget;
};

// Something to draw into: the back buffer or level 0 of a render target.
// All surfaces share the device's one depth buffer.
class Surface {
 public:
  virtual ~Surface() = default;
  uint32_t Width() const { return width; }
  uint32_t Height() const { return height; }
  // The render-target texture, none for the back buffer.
  virtual std::shared_ptr<Texture> GetTexture() const = 0;

 protected:
  Surface(uint32_t w, uint32_t h) : width(w), height(h) {}

 private:
  uint32_t width, height;
};

// An uploaded triangle mesh: faces grouped by subset, drawn subset by subset
// with the mesh's own vertex format (position, colour, normal, texcoord 0).
// Drawing selects that format on the device, like any layout change.
class Mesh {
 public:
  virtual ~Mesh() = default;
  uint32_t SubsetCount() const { return subsetCount; }
  uint32_t VertexCount() const { return vertexCount; }
  uint32_t FaceCount() const { return faceCount; }
  // Draws the faces of one subset with the current pass; an empty or
  // unknown subset draws nothing.
  virtual void DrawSubset(uint32_t subset) = 0;

 protected:
  Mesh(uint32_t subsets, uint32_t vertices, uint32_t faces)
      : subsetCount(subsets), vertexCount(vertices), faceCount(faces) {}

 private:
  uint32_t subsetCount, vertexCount, faceCount;
};

}  // namespace gfx
