#include "platform/os/memory_return.h"

#include <malloc.h>

namespace os {
namespace {

// Blocks from this size up get pages of their own. The allocator would
// otherwise raise its own threshold to the largest block freed so far (up
// to 32 MB), and after the first decoded picture every later one would
// come from the heap.
constexpr int kOwnPagesFrom = 256 << 10;

}  // namespace

void ReturnLargeBlocksWhenFreed() { mallopt(M_MMAP_THRESHOLD, kOwnPagesFrom); }

void ReturnFreedMemory() { malloc_trim(0); }

}  // namespace os
