#pragma once

namespace os {

// Large blocks (decoded pictures, texture storage) go back to the system
// as soon as they are freed, instead of staying in the allocator's heap
// where later small allocations pin them. For the whole process; once, at
// start-up, before the large blocks come.
void ReturnLargeBlocksWhenFreed();
// Gives the system back what the allocator holds freed, in every thread's
// heap: after a burst of short-lived allocations such as loading.
void ReturnFreedMemory();

}  // namespace os
