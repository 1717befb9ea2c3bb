/*
 * Looks a resource up and returns a bare pointer to its bytes; when they come with an owner, a
 * static map holds it beyond the call.
 */
#include "assets/raw_resource.h"

#include <limits>
#include <map>
#include <mutex>
#include <utility>

#include "platform/os/embedded_resources.h"

const void* LoadRawResource(int32_t id, const char* type, uint32_t* size, std::string* problem) {
  os::ResourceBytes bytes = os::FindResource(id, type, std::numeric_limits<uint32_t>::max());
  if (!bytes.data) {
    // On failure *size is left as the caller set it.
    if (problem) *problem = bytes.problem;
    return nullptr;
  }
  if (bytes.owner) {
    static std::mutex mutex;
    static std::map<std::pair<int32_t, std::string>, std::shared_ptr<const std::vector<unsigned char>>> kept;
    const std::lock_guard<std::mutex> lock(mutex);
    kept[{id, type}] = bytes.owner;
  }
  if (size) *size = static_cast<uint32_t>(bytes.size);
  return bytes.data;
}
