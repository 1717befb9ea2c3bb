#include "assets/raw_resource.h"

#include <limits>

#include "platform/os/embedded_resources.h"

const void* LoadRawResource(int32_t id, const char* type, uint32_t* size) {
  os::ResourceBytes bytes = os::FindResource(id, type);
  if (!bytes.data || bytes.size > std::numeric_limits<uint32_t>::max()) return nullptr;
  if (size) *size = static_cast<uint32_t>(bytes.size);
  return bytes.data;
}
