#pragma once
#include <array>
#include <cstddef>
#include <memory>

#include "core/effect.h"
#include "render/math.h"

struct CTexture;
namespace gfx {
class Effect;
}

// A small volume computed on the graphics card, one 16 x 16 target per
// depth slice, each filled by the voxel program; the slices are then shown
// side by side as framed squares in two rows.
class CVoxelCubes : public CEffect {
 public:
  static constexpr size_t kSliceCount = 16;
  static constexpr uint32_t kSliceSize = 16;  // texels on a side

  CVoxelCubes();
  ~CVoxelCubes() override;
  void Render() override;

  gfx::Effect* voxelProgram;  // from the shader cache, not owned; may be none
  std::array<std::unique_ptr<CTexture>, kSliceCount> slices;
  Vector3 spherePos = Vector3::Zero;  // nothing moves it

 private:
  void ComputeSlices();
  void DrawSlices();
};
