/*
 * Encodes pixels to a PNG in memory with libspng, and optionally puts the result on disk.
 * WritePngFile encodes first and touches the file system only once it has a complete PNG, so an
 * encoding failure leaves an existing file as it was.
 */
#include "platform/formats/png_encoder.h"

#include <spng.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace formats {

std::vector<uint8_t> EncodePng(const uint8_t* pixels, uint32_t width, uint32_t height, PngChannels channels) {
  std::unique_ptr<spng_ctx, decltype(&spng_ctx_free)> ctx(spng_ctx_new(SPNG_CTX_ENCODER), &spng_ctx_free);
  if (!ctx || !pixels || width == 0 || height == 0) return {};
  // Has to be set before encoding, so that the output collects in a buffer that can be fetched at
  // the end.
  spng_set_option(ctx.get(), SPNG_ENCODE_TO_BUFFER, 1);
  spng_ihdr header{};
  header.width = width;
  header.height = height;
  header.bit_depth = 8;
  header.color_type = channels == PngChannels::Rgba ? SPNG_COLOR_TYPE_TRUECOLOR_ALPHA : SPNG_COLOR_TYPE_TRUECOLOR;
  if (spng_set_ihdr(ctx.get(), &header)) return {};
  // The enum's value is the byte count of a pixel: 2 x 2 Rgb gives 12 bytes. Rows are packed
  // without padding.
  size_t bytes = size_t{width} * height * static_cast<size_t>(channels);
  if (spng_encode_image(ctx.get(), pixels, bytes, SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE)) return {};
  size_t size = 0;
  int error = 0;
  // The buffer passes to the caller and comes from malloc, hence std::free and not delete.
  std::unique_ptr<uint8_t, decltype(&std::free)> png(static_cast<uint8_t*>(spng_get_png_buffer(ctx.get(), &size, &error)),
                                                      &std::free);
  if (!png || error) return {};
  return std::vector<uint8_t>(png.get(), png.get() + size);
}

bool WritePngFile(const std::string& path, const uint8_t* pixels, uint32_t width, uint32_t height,
                  PngChannels channels) {
  std::vector<uint8_t> png = EncodePng(pixels, width, height, channels);
  if (png.empty()) return false;
  std::string partial = path + ".part";
  FILE* file = std::fopen(partial.c_str(), "wb");
  if (!file) return false;
  bool written = std::fwrite(png.data(), 1, png.size(), file) == png.size();
  // Buffered bytes may reach the disk only here, so a full disk can show up as a failed close even
  // when fwrite reported success.
  if (std::fclose(file) != 0) written = false;
  if (!written || std::rename(partial.c_str(), path.c_str()) != 0) {
    std::remove(partial.c_str());
    return false;
  }
  return true;
}

}  // namespace formats
