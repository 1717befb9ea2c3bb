#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/audio/decoder.h"
#include "platform/audio/file_callbacks.h"

namespace audio {

// One soundtrack: decoded on demand while the output plays it.
class Stream {
 public:
  // None when the file does not open or holds no decodable audio (the
  // reason in *why when it is given).
  static std::unique_ptr<Stream> Open(const FileCallbacks& file, const char* name, std::string* why = nullptr);
  ~Stream();  // stops it first, so the output never touches a closed stream
  Stream(const Stream&) = delete;
  Stream& operator=(const Stream&) = delete;

  // Play makes this the stream the output plays (one at a time), from where
  // it stands; it starts with the output's next buffer. Stop returns once
  // the output has let go of it. Neither loops or rewinds.
  void Play();
  void Stop();
  // True once every sample has been decoded.
  bool Finished() const;
  // Moves to stereo frame `frame` of the sound without decoding what lies
  // before (see Decoder::Seek). Only while the output is not playing it.
  bool Seek(int64_t frame);
  // Decoder::Damage: what is wrong with a stream that still plays.
  const std::string& Damage() const;

  // The output's side: the next frames of the stream.
  int32_t Read(int16_t* stereo, int32_t frames);

 private:
  explicit Stream(std::unique_ptr<Decoder> decoder);
  std::unique_ptr<Decoder> decoder;
};

}  // namespace audio
