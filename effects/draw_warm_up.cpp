#include "effects/draw_warm_up.h"

#include <string_view>

#include "assets/raw_resource.h"
#include "data/resource_ids.h"
#include "render/device_context.h"

namespace {

std::string_view CombinationList() {
  uint32_t size = 0;
  const void* bytes = LoadRawResource(IdNumber(ResourceId::DrawCombinations), "RCDATA", &size);
  return bytes ? std::string_view(static_cast<const char*>(bytes), size) : std::string_view();
}

}  // namespace

void WarmUpDrawing(double budgetMs) {
  if (gfx::Device* device = GetDevice()) device->WarmUp(CombinationList(), budgetMs);
}

void EndWarmUpDrawing() {
  if (gfx::Device* device = GetDevice()) device->EndWarmUp();
}
