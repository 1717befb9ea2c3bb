/*
 * Turns an Image into the bytes of a PNG file in memory. Encode fills in the header, adds the
 * palette and transparency chunks when the image has them, lays the samples out as scanlines with
 * Pack, and passes those raw rows to libspng for compression. The finished file is copied into a
 * vector; an empty vector means the encoding failed.
 */
#include "tests/support/formats/png_writer.h"

#include <spng.h>

#include <cstdlib>
#include <cstring>

namespace pngwrite {

namespace {

int Channels(ColourType t) {
  switch (t) {
    case Grey: case Indexed: return 1;
    case GreyAlpha: return 2;
    case Rgb: return 3;
    case Rgba: return 4;
  }
  return 0;
}

// Packs samples into PNG rows: bit depths below 8 share bytes, 16 is big-endian.
std::vector<uint8_t> Pack(const Image& image) {
  size_t perRow = size_t{image.width} * Channels(image.colourType);
  // Rows start on byte boundaries, so the bit count is rounded up: 3 grey samples at depth 4 take
  // (12 + 7) / 8 = 2 bytes, with the last 4 bits left zero.
  size_t rowBytes = (perRow * image.bitDepth + 7) / 8;
  std::vector<uint8_t> out(rowBytes * image.height, 0);
  for (uint32_t y = 0; y < image.height; ++y) {
    uint8_t* row = out.data() + y * rowBytes;
    for (size_t i = 0; i < perRow; ++i) {
      uint16_t v = image.samples[y * perRow + i];
      if (image.bitDepth == 16) {
        row[i * 2] = static_cast<uint8_t>(v >> 8);
        row[i * 2 + 1] = static_cast<uint8_t>(v);
      } else if (image.bitDepth == 8) {
        row[i] = static_cast<uint8_t>(v);
      } else {
        size_t bit = i * image.bitDepth;
        // The leftmost sample takes the highest bits. At depth 2, sample 1 has bit = 2 and is
        // shifted by 8 - 2 - 2 = 4, into bits 5 and 4. Values must fit the bit depth, or they
        // would run into the neighbouring sample.
        row[bit / 8] |= static_cast<uint8_t>(v << (8 - image.bitDepth - bit % 8));
      }
    }
  }
  return out;
}

}  // namespace

std::vector<uint8_t> Encode(const Image& image) {
  spng_ctx* ctx = spng_ctx_new(SPNG_CTX_ENCODER);
  spng_set_option(ctx, SPNG_ENCODE_TO_BUFFER, 1);
  spng_ihdr ihdr{};
  ihdr.width = image.width;
  ihdr.height = image.height;
  ihdr.bit_depth = image.bitDepth;
  ihdr.color_type = image.colourType;
  spng_set_ihdr(ctx, &ihdr);
  if (!image.palette.empty()) {
    spng_plte plte{};
    plte.n_entries = static_cast<uint32_t>(image.palette.size() / 3);
    for (uint32_t i = 0; i < plte.n_entries; ++i) {
      plte.entries[i] = {image.palette[i * 3], image.palette[i * 3 + 1], image.palette[i * 3 + 2], 255};
    }
    spng_set_plte(ctx, &plte);
  }
  if (!image.transparency.empty()) {
    spng_trns trns{};
    if (image.colourType == Indexed) {
      trns.n_type3_entries = static_cast<uint32_t>(image.transparency.size());
      for (size_t i = 0; i < image.transparency.size(); ++i) trns.type3_alpha[i] = static_cast<uint8_t>(image.transparency[i]);
    } else if (image.colourType == Grey) {
      trns.gray = image.transparency[0];
    } else {
      trns.red = image.transparency[0];
      trns.green = image.transparency[1];
      trns.blue = image.transparency[2];
    }
    spng_set_trns(ctx, &trns);
  }
  // SPNG_FMT_PNG takes 16-bit samples in host order; packing ourselves and
  // handing over raw bytes keeps the test independent of that.
  std::vector<uint8_t> packed = Pack(image);
  std::vector<uint8_t> result;
  if (spng_encode_image(ctx, packed.data(), packed.size(), SPNG_FMT_RAW, SPNG_ENCODE_FINALIZE) == 0) {
    size_t len = 0;
    int error = 0;
    void* png = spng_get_png_buffer(ctx, &len, &error);
    if (png) {
      const uint8_t* bytes = static_cast<const uint8_t*>(png);
      result.assign(bytes, bytes + len);
      // libspng gives up ownership of this buffer, so freeing the context does not release it.
      std::free(png);
    }
  }
  spng_ctx_free(ctx);
  return result;
}

}  // namespace pngwrite
