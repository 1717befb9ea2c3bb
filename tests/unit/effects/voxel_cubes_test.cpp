/*
 * Renders sixteen small slice textures and the squares that show them, and checks both from the
 * recorded device calls. A render first selects each slice's surface in turn, clears it and draws
 * a quad with the slice's depth, then restores the earlier target and draws a frame and a picture
 * for each square. The tests clear the call log before rendering, so that indexes and counts cover
 * one render only. The last two take away the shader program or one surface, and check that the
 * rest is still drawn.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "assets/assets.h"
#include "core/effect_class.h"
#include "data/resource_ids.h"
#include "effects/voxel_cubes.h"
#include "render/texture.h"
#include "tests/support/effects/effect_scene.h"

namespace {

using gfx::RecordedCall;
using gfx::RecordingDevice;
using scenetest::RecordedDraw;

class VoxelCubes : public scenetest::EffectScene<CVoxelCubes, EffectClassId::VoxelCubes> {
 protected:
  std::string SliceLabel(const CVoxelCubes* cubes, size_t i) const {
    return RecordingDevice::LabelOf(cubes->slices[i]->surface.get());
  }
};

TEST_F(VoxelCubes, SixteenSquaresNineInTheFirstRowSevenInTheSecond) {
  CVoxelCubes* cubes = Start(5.0f);
  Device().ClearCalls();
  cubes->Render();
  // After the 16 slice quads: a frame and a picture per square.
  const std::vector<RecordedDraw> draws = Draws();
  // 16 slice quads and 32 square draws make 48, so square i has its frame at 16 + 2i and its
  // picture right after it.
  ASSERT_EQ(draws.size(), 16u + 2u * 16u);
  for (size_t i = 0; i < 16; ++i) {
    SCOPED_TRACE(i);
    // Square 8 ends the first row at x = 1040; square 9 starts the second at x = 0, y = 258.
    const float x = 130.0f * static_cast<float>(i < 9 ? i : i - 9);
    const float y = i < 9 ? 128.0f : 258.0f;
    const RecordedDraw& frame = draws[16 + 2 * i];
    ASSERT_EQ(frame.stride, 20u);
    EXPECT_EQ(frame.floats[0], x);
    EXPECT_EQ(frame.floats[1], y);
    // A frame vertex is five words, so vertex 3, the corner opposite vertex 0, starts at word 15.
    EXPECT_EQ(frame.floats[3 * 5], x + 130.0f);
    EXPECT_EQ(frame.floats[3 * 5 + 1], y + 130.0f);
    EXPECT_EQ(frame.words[4], 0xFF000000u);
    // The picture one pixel in, 128 on a side (plus the half-texel shift).
    const RecordedDraw& picture = draws[16 + 2 * i + 1];
    ASSERT_EQ(picture.stride, 28u);
    // In the picture's vertex order, 1 is the top left corner and 2 the bottom right: 1 + 0.5 =
    // 1.5 and 1 + 128 + 0.5 = 129.5.
    EXPECT_EQ(picture.floats[1 * 7], x + 1.5f);
    EXPECT_EQ(picture.floats[1 * 7 + 1], y + 1.5f);
    EXPECT_EQ(picture.floats[2 * 7], x + 129.5f);
    EXPECT_EQ(picture.floats[2 * 7 + 1], y + 129.5f);
  }
}

TEST_F(VoxelCubes, EachSquareShowsItsOwnSliceInOrder) {
  CVoxelCubes* cubes = Start(5.0f);
  Device().ClearCalls();
  cubes->Render();
  std::vector<std::string> shown;
  for (const RecordedCall& call : Device().Calls()) {
    if (call.call == "SetTexture") shown.push_back(call.args[2]);
  }
  // Exactly 16 also shows that neither the slice quads nor the black frames bind a texture.
  ASSERT_EQ(shown.size(), 16u);
  for (size_t i = 0; i < 16; ++i) {
    EXPECT_EQ(shown[i], RecordingDevice::LabelOf(cubes->slices[i]->texture.get())) << i;
  }
}

// What happened to each slice between selecting it and the next one.
struct SliceWork {
  std::string target;
  std::vector<std::string> calls;
};

// Splits the log at each target change. Calls before the first change are dropped, and a log
// without a change gives an empty list.
std::vector<SliceWork> SliceWorkOf(const std::vector<RecordedCall>& calls, const std::string& restored) {
  std::vector<SliceWork> slices;
  for (const RecordedCall& call : calls) {
    if (call.call == "SetRenderTarget") {
      // Stopping at the restored target keeps the draws of the squares out of the last slice's
      // work.
      if (call.args[1] == restored) break;
      slices.push_back({call.args[1], {}});
    } else if (!slices.empty()) {
      // A clear is kept with its arguments so that its colour can be checked; for other calls the
      // name is enough.
      slices.back().calls.push_back(call.call == "Clear" ? call.ToString() : call.call);
    }
  }
  return slices;
}

TEST_F(VoxelCubes, EachSliceClearedBlackThenComputedThenTargetRestored) {
  CVoxelCubes* cubes = Start(5.0f);
  Device().ClearCalls();
  // The label must be taken before rendering, as it marks where the slice work ends.
  const std::string before = RecordingDevice::LabelOf(Device().CurrentRenderTarget().get());
  cubes->Render();
  const std::vector<SliceWork> slices = SliceWorkOf(Device().Calls(), before);
  ASSERT_EQ(slices.size(), 16u);
  for (size_t i = 0; i < 16; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(slices[i].target, SliceLabel(cubes, i));
    ASSERT_FALSE(slices[i].calls.empty());
    EXPECT_EQ(slices[i].calls.front(), "Clear(Target, 0xFF000000, 0)");
    // Clear is the first call, so a draw found anywhere in the list came after it.
    EXPECT_NE(std::find(slices[i].calls.begin(), slices[i].calls.end(), "DrawPrimitiveUP"), slices[i].calls.end());
  }
  EXPECT_EQ(RecordingDevice::LabelOf(Device().CurrentRenderTarget().get()), before);
}

TEST_F(VoxelCubes, TheSliceQuadCoversTheTargetAndCarriesTheDepth) {
  CVoxelCubes* cubes = Start(5.0f);
  Device().ClearCalls();
  cubes->Render();
  std::vector<float> depths;
  for (const RecordedCall& call : Device().Calls()) {
    // One value per slice, in drawing order, running from 0 to 15.
    if (call.call == "SetFloat" && call.args[1] == "g_Depth") depths.push_back(call.Floats()[0]);
  }
  ASSERT_EQ(depths.size(), 16u);
  for (size_t i = 0; i < 16; ++i) EXPECT_EQ(depths[i], static_cast<float>(i));
  const RecordedDraw quad = Draws()[0];
  EXPECT_EQ(quad.primitive, "TriangleStrip");
  EXPECT_EQ(quad.primitiveCount, 2u);
  // Strip order over a 16 by 16 target: top left, top right, bottom left, bottom right.
  const std::vector<float> expected = {0, 0, 16, 0, 0, 16, 16, 16};
  for (size_t v = 0; v < 4; ++v) {
    EXPECT_EQ(quad.floats[v * 5], expected[v * 2]) << v;
    EXPECT_EQ(quad.floats[v * 5 + 1], expected[v * 2 + 1]) << v;
    EXPECT_EQ(quad.words[v * 5 + 4], 0xFFFFFFFFu) << v;
  }
}

TEST_F(VoxelCubes, WithoutAPassSlicesStayClearedAndGetNothingElse) {
  CVoxelCubes* cubes = Start(5.0f);
  // A program without the voxel technique: Begin gives no pass.
  cubes->voxelProgram = GetShader(ShaderId::FlatShaded);
  // With a null program this half would only repeat the null case below.
  ASSERT_NE(cubes->voxelProgram, nullptr);
  Device().ClearCalls();
  const std::string before = RecordingDevice::LabelOf(Device().CurrentRenderTarget().get());
  cubes->Render();
  const std::vector<SliceWork> slices = SliceWorkOf(Device().Calls(), before);
  ASSERT_EQ(slices.size(), 16u);
  for (const SliceWork& slice : slices) {
    EXPECT_EQ(slice.calls.front(), "Clear(Target, 0xFF000000, 0)");
    EXPECT_EQ(std::find(slice.calls.begin(), slice.calls.end(), "DrawPrimitiveUP"), slice.calls.end());
  }
  // The 16 slice quads are missing, which leaves 32 of the usual 48 draws.
  EXPECT_EQ(Draws().size(), 2u * 16u) << "the squares are still shown";

  // No program at all: the same.
  cubes->voxelProgram = nullptr;
  Device().ClearCalls();
  cubes->Render();
  EXPECT_EQ(SliceWorkOf(Device().Calls(), before).size(), 16u);
  EXPECT_EQ(Draws().size(), 2u * 16u);
}

TEST_F(VoxelCubes, ASliceWithoutASurfaceIsSkippedNotClearedOverTheFrame) {
  CVoxelCubes* cubes = Start(5.0f);
  cubes->slices[3]->surface.reset();
  Device().ClearCalls();
  const std::string before = RecordingDevice::LabelOf(Device().CurrentRenderTarget().get());
  cubes->Render();
  // Every clear happens on a slice of its own.
  std::string bound = before;
  size_t clears = 0;
  for (const RecordedCall& call : Device().Calls()) {
    if (call.call == "SetRenderTarget") bound = call.args[1];
    if (call.call == "Clear") {
      EXPECT_NE(bound, before);
      ++clears;
    }
  }
  // The count catches what the target check cannot: a clear for slice 3 that landed on another
  // slice's surface.
  EXPECT_EQ(clears, 15u);
  EXPECT_EQ(RecordingDevice::LabelOf(Device().CurrentRenderTarget().get()), before);
}

}  // namespace
