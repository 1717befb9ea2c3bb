#pragma once
#include <cstdint>
#include <string>

// The bytes of an embedded resource of the given type ("RCDATA", "MUSIC",
// ...), read-only and valid until the process exits (a file read through the
// developer override is kept for the run too: this is for what a run needs
// throughout, like the soundtrack; loaders that need bytes only while they
// make an object use os::FindResource). None when there is no such resource,
// or when its file cannot be used, and then why in *problem when given. The
// size in bytes goes to *size when size is given.
const void* LoadRawResource(int32_t id, const char* type, uint32_t* size = nullptr, std::string* problem = nullptr);
