#pragma once
#include <cstdint>

// The bytes of an embedded resource of the given type ("RCDATA", "MUSIC",
// ...), read-only and valid until the process exits; none when there is no
// such resource. The size in bytes goes to *size when size is given.
const void* LoadRawResource(int32_t id, const char* type, uint32_t* size = nullptr);
