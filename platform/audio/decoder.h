#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/audio/file_callbacks.h"

namespace audio {

constexpr int32_t kSampleRate = 44100;
constexpr int32_t kChannels = 2;

// Decodes an MPEG audio stream, read only through FileCallbacks, into
// interleaved 16-bit stereo at 44.1 kHz whatever the stream holds (mono is
// doubled, other rates resampled). Used by one thread at a time.
class Decoder {
 public:
  // Opens the file by name and decodes up to the first audio frame; none
  // when the file does not open or holds nothing decodable, with the reason
  // in *why when it is given.
  static std::unique_ptr<Decoder> Open(const FileCallbacks& file, const char* name, std::string* why = nullptr);
  ~Decoder();
  Decoder(const Decoder&) = delete;
  Decoder& operator=(const Decoder&) = delete;

  // Fills up to `frames` stereo frames and gives how many it filled: fewer
  // only once the stream is over.
  int32_t Read(int16_t* stereo, int32_t frames);
  bool Finished() const;
  // Moves to stereo frame `frame` of the decoded sound (0 is the first),
  // finding it through the stream's frame headers instead of decoding what
  // lies before; the samples read from there are those a read from the
  // start would give at that frame. A frame past the end leaves nothing to
  // read. False when the stream cannot be moved.
  bool Seek(int64_t frame);
  // What is wrong with a stream that still plays (it is shorter than it
  // says, for instance); empty when nothing is known to be wrong.
  const std::string& Damage() const;

 private:
  struct Impl;
  explicit Decoder(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl;
};

}  // namespace audio
