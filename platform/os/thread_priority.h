#pragma once

namespace os {

// Lowers the calling thread's scheduling priority below the frame loop's:
// work that only has to be ready some frames later (reading assets ahead,
// making textures) then gives way to the frame being drawn and to the
// driver's rasteriser threads, instead of stretching it. Threads the
// calling thread starts afterwards inherit it.
void LowerThreadPriority();

}  // namespace os
