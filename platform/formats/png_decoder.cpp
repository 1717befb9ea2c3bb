#include "platform/formats/png_decoder.h"

#include <spng.h>

#include <memory>
#include <string>

namespace formats {

namespace {

// Far above any texture the program carries, and small enough that a hostile
// header cannot ask for gigabytes.
constexpr uint32_t kMaxSide = 8192;
constexpr size_t kMaxChunkBytes = 64u << 20;

// Samples a pixel of the file's own colour type, before any expansion.
uint32_t SamplesPerPixel(uint8_t colourType) {
  switch (colourType) {
    case SPNG_COLOR_TYPE_TRUECOLOR: return 3;
    case SPNG_COLOR_TYPE_GRAYSCALE_ALPHA: return 2;
    case SPNG_COLOR_TYPE_TRUECOLOR_ALPHA: return 4;
    default: return 1;  // grey, palette
  }
}

struct ContextDeleter {
  void operator()(spng_ctx* ctx) const { spng_ctx_free(ctx); }
};

}  // namespace

std::optional<gfx::ImageData> DecodePng(const void* data, size_t size, std::string* why) {
  auto fail = [why](const std::string& reason) -> std::optional<gfx::ImageData> {
    if (why) *why = reason;
    return std::nullopt;
  };
  auto failed = [&fail](int code) { return fail(std::string("not a readable PNG (") + spng_strerror(code) + ")"); };
  if (!data || size == 0) return fail("empty file");
  std::unique_ptr<spng_ctx, ContextDeleter> ctx(spng_ctx_new(0));
  if (!ctx) return fail("out of memory");
  int code = spng_set_png_buffer(ctx.get(), data, size);
  if (code == 0) code = spng_set_image_limits(ctx.get(), kMaxSide, kMaxSide);
  if (code == 0) code = spng_set_chunk_limits(ctx.get(), kMaxChunkBytes, kMaxChunkBytes);
  spng_ihdr ihdr{};
  if (code == 0) code = spng_get_ihdr(ctx.get(), &ihdr);
  size_t bytes = 0;
  if (code == 0) code = spng_decoded_image_size(ctx.get(), SPNG_FMT_RGBA8, &bytes);
  if (code != 0) return failed(code);
  if (bytes != size_t{ihdr.width} * ihdr.height * 4) return fail("picture too large");
  if (size_t{ihdr.width} * ihdr.height > kLargestPicturePixels)
    return fail("picture too large (" + std::to_string(ihdr.width) + " x " + std::to_string(ihdr.height) +
                "; at most " + std::to_string(kLargestPicturePixels / 1024 / 1024) + " million pixels)");
  // Deflate shrinks at most about 1032:1, so a file too small for its header's
  // picture is damaged: refuse it before allocating the picture.
  const size_t rowBytes = (size_t{ihdr.width} * ihdr.bit_depth * SamplesPerPixel(ihdr.color_type) + 7) / 8 + 1;
  if (size_t{ihdr.height} * rowBytes > size * 1032 + 4096) return fail("file too short for its picture (cut off?)");

  gfx::ImageData image;
  image.width = ihdr.width;
  image.height = ihdr.height;
  image.rgba.resize(bytes);
  // tRNS becomes alpha; gamma is left alone, the pictures were drawn for the
  // screen as they are.
  code = spng_decode_image(ctx.get(), image.rgba.data(), bytes, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS);
  // The image can be complete before its last checksum: reading on to the
  // end chunk is what tells a whole file from a cut one.
  if (code == 0) code = spng_decode_chunks(ctx.get());
  if (code != 0) return failed(code);
  return image;
}

}  // namespace formats
