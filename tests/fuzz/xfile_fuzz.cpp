// libFuzzer target for the X-file reader: any input must give a mesh or
// none, without crashing, hanging or allocating without bound.
#include <cstddef>
#include <cstdint>

#include "platform/formats/xfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::optional<formats::XFileMesh> mesh = formats::LoadXFileMesh(data, size);
  if (mesh) {
    // What the device layer relies on.
    const gfx::MeshData& m = mesh->mesh;
    if (m.indices.size() != m.attributes.size() * 3) __builtin_trap();
    for (uint32_t i : m.indices) {
      if (i >= m.vertices.size()) __builtin_trap();
    }
    for (uint32_t a : m.attributes) {
      if (a >= m.subsetCount) __builtin_trap();
    }
  }
  return 0;
}
