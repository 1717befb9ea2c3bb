/*
 * Encodes the canvas in memory with libspng and opens the output file only once that has
 * succeeded, so a failed encode leaves an existing file untouched.
 */
#include "png_file.h"

#include <spng.h>

#include <cstdio>
#include <cstdlib>

bool WritePng(const Canvas& canvas, const std::string& path) {
  spng_ctx* ctx = spng_ctx_new(SPNG_CTX_ENCODER);
  if (!ctx) return false;
  spng_set_option(ctx, SPNG_ENCODE_TO_BUFFER, 1);
  spng_ihdr header{};
  header.width = static_cast<uint32_t>(canvas.Width());
  header.height = static_cast<uint32_t>(canvas.Height());
  header.bit_depth = 8;
  header.color_type = SPNG_COLOR_TYPE_TRUECOLOR;
  spng_set_ihdr(ctx, &header);
  const std::vector<uint8_t>& pixels = canvas.Pixels();
  int error = spng_encode_image(ctx, pixels.data(), pixels.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE);
  size_t size = 0;
  void* png = error ? nullptr : spng_get_png_buffer(ctx, &size, &error);
  // The finished buffer belongs to the caller once fetched, so it outlives the context and is
  // released with free below.
  spng_ctx_free(ctx);
  if (!png) {
    std::fprintf(stderr, "syncplot: cannot encode the PNG: %s\n", spng_strerror(error));
    return false;
  }
  FILE* file = std::fopen(path.c_str(), "wb");
  bool written = file && std::fwrite(png, 1, size, file) == size;
  // Buffered bytes may reach the disk only on closing, so a full disk can show up here first.
  if (file && std::fclose(file) != 0) written = false;
  std::free(png);
  if (!written) std::fprintf(stderr, "syncplot: cannot write %s\n", path.c_str());
  return written;
}
