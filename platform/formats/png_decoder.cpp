#include "platform/formats/png_decoder.h"

#include <spng.h>

#include <memory>

namespace formats {

namespace {

// Far above any texture the program carries, and small enough that a hostile
// header cannot ask for gigabytes.
constexpr uint32_t kMaxSide = 8192;
constexpr size_t kMaxChunkBytes = 64u << 20;

struct ContextDeleter {
  void operator()(spng_ctx* ctx) const { spng_ctx_free(ctx); }
};

}  // namespace

std::optional<gfx::ImageData> DecodePng(const void* data, size_t size) {
  if (!data || size == 0) return std::nullopt;
  std::unique_ptr<spng_ctx, ContextDeleter> ctx(spng_ctx_new(0));
  if (!ctx) return std::nullopt;
  if (spng_set_png_buffer(ctx.get(), data, size) != 0) return std::nullopt;
  if (spng_set_image_limits(ctx.get(), kMaxSide, kMaxSide) != 0) return std::nullopt;
  if (spng_set_chunk_limits(ctx.get(), kMaxChunkBytes, kMaxChunkBytes) != 0) return std::nullopt;

  spng_ihdr ihdr{};
  if (spng_get_ihdr(ctx.get(), &ihdr) != 0) return std::nullopt;
  size_t bytes = 0;
  if (spng_decoded_image_size(ctx.get(), SPNG_FMT_RGBA8, &bytes) != 0) return std::nullopt;
  if (bytes != size_t{ihdr.width} * ihdr.height * 4) return std::nullopt;
  // Deflate shrinks at most about 1032:1, so a file too small for its header's
  // picture is damaged: refuse it before allocating the picture.
  const size_t rowBytes = (size_t{ihdr.width} * ihdr.bit_depth * 4 + 7) / 8 + 1;
  if (size_t{ihdr.height} * rowBytes > size * 1032 + 4096) return std::nullopt;

  gfx::ImageData image;
  image.width = ihdr.width;
  image.height = ihdr.height;
  image.rgba.resize(bytes);
  // tRNS becomes alpha; gamma is left alone, the pictures were drawn for the
  // screen as they are.
  if (spng_decode_image(ctx.get(), image.rgba.data(), bytes, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS) != 0) {
    return std::nullopt;
  }
  // The image can be complete before its last checksum: reading on to the
  // end chunk is what tells a whole file from a cut one.
  if (spng_decode_chunks(ctx.get()) != 0) return std::nullopt;
  return image;
}

}  // namespace formats
