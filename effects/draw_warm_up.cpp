/*
 * Compiles each shader file that is present, then hands the device the embedded list of draw
 * combinations to build ahead. The compiled effects go back to the caller, whose pointers keep
 * them alive.
 */
#include "effects/draw_warm_up.h"

#include <string_view>

#include "assets/asset_table.h"
#include "assets/raw_resource.h"
#include "data/resource_ids.h"
#include "platform/gfx/effect_parser.h"
#include "platform/os/embedded_resources.h"
#include "render/device_context.h"

namespace {

std::string_view CombinationList() {
  uint32_t size = 0;
  const void* bytes = LoadRawResource(IdNumber(ResourceId::DrawCombinations), "RCDATA", &size);
  // The length comes from the resource, so the text needs no terminating zero. A list that fails
  // to load becomes an empty view, and WarmUp still runs.
  return bytes ? std::string_view(static_cast<const char*>(bytes), size) : std::string_view();
}

}  // namespace

std::vector<std::shared_ptr<gfx::Effect>> WarmUpEveryEffect() {
  std::vector<std::shared_ptr<gfx::Effect>> effects;
  gfx::Device* device = GetDevice();
  // A missing file is the preload's to report.
  for (const AssetRow& row : AssetTable.shaders) {
    if (!os::FindResource(row.id, "RCDATA", gfx::kLargestEffectFile).data) continue;
    if (std::shared_ptr<gfx::Effect> effect = LoadShaderProgram(ShaderId{row.id}, row.name))
      effects.push_back(std::move(effect));
  }
  device->WarmUp(CombinationList());
  return effects;
}

void EndWarmUpDrawing() {
  GetDevice()->EndWarmUp();
}
