#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace formats {

// Inflates MSZIP data: blocks of {uint16 LE uncompressed size (1..32768),
// uint16 LE compressed size counting "CK", "CK", a raw deflate stream that
// uses the previous block's bytes as its preset dictionary}, until the input
// ends. The blocks must add up to exactly expectedSize bytes; anything else
// (bad signature, damaged stream, sizes that disagree, truncation) gives none.
std::optional<std::vector<uint8_t>> InflateMszip(const uint8_t* data, size_t size, size_t expectedSize);

}  // namespace formats
