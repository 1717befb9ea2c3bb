#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/gfx/effect_desc.h"

namespace gfx {

// Far above any effect file the program carries (the largest is 4 KB): a
// larger file is refused before it is read.
constexpr size_t kLargestEffectFile = size_t{16} << 20;

// Parses and checks an effect file (EFFECT_FORMAT.md). On failure gives none
// and "<name>:<line>: <what>" in *error. The GLSL inside stage bodies and
// top-level code is kept as written; the backend's compiler judges it.
std::optional<EffectDesc> ParseEffect(std::string_view source, std::string_view name, std::string* error);

}  // namespace gfx
