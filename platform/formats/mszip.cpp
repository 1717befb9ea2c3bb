/*
 * Walks the blocks in order and inflates each one straight onto the end of a single output vector.
 * The output of the block before serves as the dictionary, so blocks cannot be decoded out of
 * order or on their own. One zlib stream is set up once and reset for each block.
 */
#include "platform/formats/mszip.h"

#include <zlib.h>

namespace formats {

namespace {

constexpr size_t kMaxBlock = 32768;
// Deflate cannot expand a byte into more than about 1032, so a declared size
// above that is a lie and must not size anything.
constexpr size_t kMaxDeflateRatio = 1032;

uint16_t ReadU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

class RawInflater {
 public:
  // Negative window bits select raw deflate without a zlib header or checksum; 15 gives a 32 KB
  // window, as large as the biggest block.
  RawInflater() { ok_ = inflateInit2(&stream_, -15) == Z_OK; }
  ~RawInflater() {
    if (ok_) inflateEnd(&stream_);
  }
  RawInflater(const RawInflater&) = delete;
  RawInflater& operator=(const RawInflater&) = delete;

  // Inflates one complete deflate stream into exactly outSize bytes.
  bool Block(const uint8_t* in, size_t inSize, const uint8_t* dict, size_t dictSize, uint8_t* out, size_t outSize) {
    if (!ok_ || inflateReset(&stream_) != Z_OK) return false;
    // Has to follow the reset, which discards the window of the block before. The first block has
    // no dictionary.
    if (dictSize && inflateSetDictionary(&stream_, dict, static_cast<uInt>(dictSize)) != Z_OK) return false;
    stream_.next_in = const_cast<Bytef*>(in);
    stream_.avail_in = static_cast<uInt>(inSize);
    stream_.next_out = out;
    stream_.avail_out = static_cast<uInt>(outSize);
    int result = inflate(&stream_, Z_FINISH);
    // Both tests are needed: a stream that ends early leaves output space over, and one that is
    // too long never reaches its end.
    return result == Z_STREAM_END && stream_.avail_out == 0;
  }

 private:
  z_stream stream_{};
  bool ok_ = false;
};

}  // namespace

std::optional<std::vector<uint8_t>> InflateMszip(const uint8_t* data, size_t size, size_t expectedSize) {
  if (expectedSize / kMaxDeflateRatio > size) return std::nullopt;
  RawInflater inflater;
  std::vector<uint8_t> out;
  size_t pos = 0;
  size_t previousStart = 0;
  while (pos < size) {
    if (size - pos < 6) return std::nullopt;
    size_t rawSize = ReadU16(data + pos);
    size_t packedSize = ReadU16(data + pos + 2);
    if (rawSize == 0 || rawSize > kMaxBlock) return std::nullopt;
    if (packedSize < 2 || packedSize > size - pos - 4) return std::nullopt;
    if (data[pos + 4] != 'C' || data[pos + 5] != 'K') return std::nullopt;
    // out never grows past expectedSize, so this subtraction cannot wrap.
    if (rawSize > expectedSize - out.size()) return std::nullopt;

    size_t start = out.size();
    // Resize before taking pointers: it may move the buffer that holds both dictionary and output.
    out.resize(start + rawSize);
    if (!inflater.Block(data + pos + 6, packedSize - 2, out.data() + previousStart, start - previousStart,
                        out.data() + start, rawSize)) {
      return std::nullopt;
    }
    previousStart = start;
    // packedSize counts "CK": with 10, the deflate data is 8 bytes at pos + 6 and the next block
    // starts at pos + 14.
    pos += 4 + packedSize;
  }
  if (out.size() != expectedSize) return std::nullopt;
  return out;
}

}  // namespace formats
