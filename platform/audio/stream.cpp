/*
 * Ties a decoder it owns to the output: Play and Stop pass the output this object's address, and
 * samples are pulled back through Read, which forwards to the decoder.
 */
#include "platform/audio/stream.h"

#include "platform/audio/output.h"

namespace audio {

Stream::Stream(std::unique_ptr<Decoder> decoder_) : decoder(std::move(decoder_)) {}

// The body runs before the decoder member is destroyed, so the output drops its pointer while Read
// still works.
Stream::~Stream() { Stop(); }

std::unique_ptr<Stream> Stream::Open(const FileCallbacks& file, const char* name, std::string* why) {
  std::unique_ptr<Decoder> decoder = Decoder::Open(file, name, why);
  if (!decoder) return nullptr;
  return std::unique_ptr<Stream>(new Stream(std::move(decoder)));
}

void Stream::Play() { StartPlaying(this); }

void Stream::Stop() { StopPlaying(this); }

bool Stream::Finished() const { return decoder->Finished(); }

bool Stream::Seek(int64_t frame) { return decoder->Seek(frame); }

const std::string& Stream::Damage() const { return decoder->Damage(); }

int32_t Stream::Read(int16_t* stereo, int32_t frames) { return decoder->Read(stereo, frames); }

}  // namespace audio
