#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace formats {

enum class PngChannels : uint8_t { Rgb = 3, Rgba = 4 };

// 8-bit pixels, top row first, width * height * channels bytes. Empty when
// the pixels cannot be encoded.
std::vector<uint8_t> EncodePng(const uint8_t* pixels, uint32_t width, uint32_t height, PngChannels channels);

// Encodes and writes; false when either fails (nothing is left half-written
// under the name: the file is written aside and renamed).
bool WritePngFile(const std::string& path, const uint8_t* pixels, uint32_t width, uint32_t height,
                  PngChannels channels);

}  // namespace formats
