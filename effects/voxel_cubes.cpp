#include "effects/voxel_cubes.h"

#include "assets/assets.h"
#include "core/effect_class.h"
#include "data/resource_ids.h"
#include "platform/gfx/effect.h"
#include "render/device_context.h"
#include "render/draw2d.h"
#include "render/passes.h"
#include "render/render_target.h"
#include "render/texture.h"
#include "platform/base/vertex_types.h"
#include "render/view.h"

namespace {

// Where the squares go on the virtual screen: a black frame with the slice
// inside, left to right, wrapping to a new row near the right edge.
constexpr Vector2 kFirstSquare(0.0f, 128.0f);
constexpr float kFrameSize = 130.0f;
constexpr float kImageInset = 1.0f;
constexpr float kImageSize = 128.0f;
constexpr float kStep = 130.0f;
constexpr float kRowEnd = VirtualWidth - 128.0f;

constexpr uint32_t kOpaqueBlack = 0xFF000000u;
constexpr uint32_t kWhite = 0xFFFFFFFFu;

// Two triangles as a strip over a whole slice, in its pixels.
constexpr float kSide = static_cast<float>(CVoxelCubes::kSliceSize);
constexpr VertexPosTCol kSliceQuad[4] = {
    {{0.0f, 0.0f, 0.0f, 1.0f}, kWhite},
    {{kSide, 0.0f, 0.0f, 1.0f}, kWhite},
    {{0.0f, kSide, 0.0f, 1.0f}, kWhite},
    {{kSide, kSide, 0.0f, 1.0f}, kWhite},
};

}  // namespace

CVoxelCubes::CVoxelCubes() : voxelProgram(GetShader(ShaderId::VoxelCubes)) {
  for (std::unique_ptr<CTexture>& slice : slices) {
    slice = CreateRenderTarget(kSliceSize, kSliceSize, gfx::PixelFormat::A8R8G8B8);
  }
}

CVoxelCubes::~CVoxelCubes() = default;

void CVoxelCubes::Render() {
  ComputeSlices();
  DrawSlices();
}

void CVoxelCubes::ComputeSlices() {
  gfx::Device* device = GetDevice();
  // Whatever the frame draws into, to go back to afterwards.
  std::shared_ptr<gfx::Surface> saved = device->GetRenderTarget(0);
  SetVertexLayout(PosTCol);
  device->SetRenderState(gfx::RenderState::ZEnable, false);
  device->SetRenderState(gfx::RenderState::CullMode, gfx::Cull::None);
  // Each slice starts opaque black, so one the program cannot draw stays so.
  const float sphere[3] = {spherePos.x, spherePos.y, spherePos.z};
  for (size_t i = 0; i < kSliceCount; ++i) {
    // Without its surface the clear would land on whatever is bound.
    if (!slices[i]->surface) continue;
    DeviceSetRenderTarget(slices[i].get());
    DeviceClearColor(kOpaqueBlack);
    if (!voxelProgram) continue;
    voxelProgram->SetTechnique("CalcVoxels");
    voxelProgram->SetFloat("g_Depth", static_cast<float>(i));
    voxelProgram->SetFloatArray("g_SpherePos", sphere, 3);
    DrawUserPrimitivesWithStride(voxelProgram, gfx::PrimitiveType::TriangleStrip, 2, kSliceQuad,
                                 sizeof(VertexPosTCol));
  }
  // A target that could not be read is not "restored" to none.
  if (saved) device->SetRenderTarget(0, saved);
}

void CVoxelCubes::DrawSlices() {
  Vector2 p = kFirstSquare;
  for (const std::unique_ptr<CTexture>& slice : slices) {
    DrawQuad(p, Vector2(kFrameSize, kFrameSize), kOpaqueBlack);
    DrawTexturedQuad(slice.get(), Vector2(p.x + kImageInset, p.y + kImageInset), Vector2(kImageSize, kImageSize),
                     kWhite);
    p.x = p.x + kStep;
    if (p.x > kRowEnd) {
      p.x = kFirstSquare.x;
      p.y = p.y + kStep;
    }
  }
}

DEFINE_EFFECT_CLASS(VoxelCubes, EffectClassId::VoxelCubes);
