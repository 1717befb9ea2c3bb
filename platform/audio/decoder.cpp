#include "platform/audio/decoder.h"

#include <mpg123.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

namespace audio {

namespace {

constexpr int32_t kBytesPerFrame = kChannels * 2;

// The caller's file as mpg123's reader handle. The handle is ours, not
// mpg123's: it is closed when the decoder goes, whether or not mpg123 ever
// got as far as using it.
struct FileReader {
  FileCallbacks file{};
  void* handle = nullptr;
  ~FileReader() {
    if (handle) file.close(handle);
  }
};

mpg123_ssize_t ReadFile(void* io, void* buffer, size_t count) {
  auto* reader = static_cast<FileReader*>(io);
  int32_t n = static_cast<int32_t>(std::min<size_t>(count, INT32_MAX));
  return reader->file.read(buffer, n, reader->handle);
}

off_t SeekFile(void* io, off_t offset, int whence) {
  auto* reader = static_cast<FileReader*>(io);
  // mpg123 asks where it stands with a zero move from the current position.
  if (whence == SEEK_CUR && offset == 0) return reader->file.tell(reader->handle);
  if (whence != SEEK_SET && whence != SEEK_CUR && whence != SEEK_END) return -1;
  off_t limited = std::clamp<off_t>(offset, INT32_MIN, INT32_MAX);
  return reader->file.seek(reader->handle, static_cast<int32_t>(limited), whence);
}

bool OutputIsPinnedFormat(mpg123_handle* mh) {
  long rate = 0;
  int channels = 0;
  int encoding = 0;
  if (mpg123_getformat(mh, &rate, &channels, &encoding) != MPG123_OK) return false;
  return rate == kSampleRate && channels == kChannels && encoding == MPG123_ENC_SIGNED_16;
}

// Whether the stream opens with an info frame that counts its frames (Xing
// or Info after the first frame's side information, VBRI after 32 bytes):
// only then does it announce a length. Without one, the length mpg123 gives
// before a scan is the file's size at the first frame's bitrate, which says
// nothing about a stream whose bitrate changes from frame to frame.
bool AnnouncesItsLength(const FileCallbacks& file, void* handle) {
  unsigned char bytes[10];
  int32_t start = 0;
  if (file.read(bytes, sizeof bytes, handle) == 10 && std::memcmp(bytes, "ID3", 3) == 0) {
    // An ID3v2 tag first: its size is in 7-bit bytes, a footer adds 10.
    start = 10 + ((bytes[6] & 0x7F) << 21 | (bytes[7] & 0x7F) << 14 | (bytes[8] & 0x7F) << 7 | (bytes[9] & 0x7F)) +
            ((bytes[5] & 0x10) ? 10 : 0);
  }
  // Frame header, CRC, the longest side information, tag, flags.
  unsigned char frame[4 + 2 + 32 + 8];
  const bool read = file.seek(handle, start, 0) == start && file.read(frame, sizeof frame, handle) == sizeof frame;
  file.seek(handle, 0, 0);
  if (!read || frame[0] != 0xFF || (frame[1] & 0xE0) != 0xE0) return false;
  const bool mpeg1 = (frame[1] & 0x18) == 0x18;
  const bool mono = (frame[3] & 0xC0) == 0xC0;
  const bool crc = (frame[1] & 0x01) == 0;
  const unsigned char* xing = frame + 4 + (crc ? 2 : 0) + (mpeg1 ? (mono ? 17 : 32) : (mono ? 9 : 17));
  const bool countsFrames = xing[7] & 0x01;  // the lowest bit of its big-endian flags
  if ((std::memcmp(xing, "Xing", 4) == 0 || std::memcmp(xing, "Info", 4) == 0) && countsFrames) return true;
  return std::memcmp(frame + 4 + 32, "VBRI", 4) == 0;
}

}  // namespace

struct Decoder::Impl {
  FileReader reader;  // outlives mh, which reads through it
  mpg123_handle* mh = nullptr;
  std::atomic<bool> finished{false};
  std::string damage;

  ~Impl() {
    if (mh) mpg123_delete(mh);
  }
};

Decoder::Decoder(std::unique_ptr<Impl> impl_) : impl(std::move(impl_)) {}
Decoder::~Decoder() = default;

std::unique_ptr<Decoder> Decoder::Open(const FileCallbacks& file, const char* name, std::string* why) {
  static std::once_flag initialised;
  std::call_once(initialised, [] { mpg123_init(); });

  auto fail = [why](const std::string& reason) -> std::unique_ptr<Decoder> {
    if (why) *why = reason;
    return nullptr;
  };
  auto impl = std::make_unique<Impl>();
  impl->reader.file = file;
  impl->reader.handle = file.open(name);
  if (!impl->reader.handle) return fail("cannot be opened");
  // The end's position is the size (mode 2: from the end, 0: from the start).
  if (file.seek(impl->reader.handle, 0, 2) == 0) return fail("empty file");
  file.seek(impl->reader.handle, 0, 0);
  const bool announcesLength = AnnouncesItsLength(file, impl->reader.handle);
  impl->mh = mpg123_new(nullptr, nullptr);
  if (!impl->mh) return fail("the MP3 decoder cannot start");
  mpg123_handle* mh = impl->mh;
  mpg123_param(mh, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_FORCE_STEREO, 0.0);
  // One output format only, so that neither the player nor the spectrum
  // ever has to convert; mpg123 doubles mono and resamples other rates.
  mpg123_format_none(mh);
  if (mpg123_format(mh, kSampleRate, MPG123_STEREO, MPG123_ENC_SIGNED_16) != MPG123_OK ||
      mpg123_replace_reader_handle(mh, ReadFile, SeekFile, nullptr) != MPG123_OK ||
      mpg123_open_handle(mh, &impl->reader) != MPG123_OK) {
    return fail(std::string("the MP3 decoder cannot read it (") + mpg123_strerror(mh) + ")");
  }
  // Opening reads nothing yet; asking for the format decodes the first
  // frame, which is where a file that is no MPEG audio fails.
  if (!OutputIsPinnedFormat(mh)) return fail(std::string("no MPEG audio in it (") + mpg123_strerror(mh) + ")");
  // The encoder's info frame tells how long the stream is; counting the
  // frames that are really there tells a cut file from a whole one. A
  // stream without one gives no length to fall short of.
  const off_t announced = announcesLength ? mpg123_length(mh) : 0;
  if (announced > 0 && mpg123_scan(mh) == MPG123_OK) {
    const off_t present = mpg123_length(mh);
    if (present >= 0 && present + kSampleRate / 10 < announced) {
      char text[128];
      std::snprintf(text, sizeof text, "cut off: %.1f s of the %.1f s it announces", double(present) / kSampleRate,
                    double(announced) / kSampleRate);
      impl->damage = text;
    }
  }
  return std::unique_ptr<Decoder>(new Decoder(std::move(impl)));
}

int32_t Decoder::Read(int16_t* stereo, int32_t frames) {
  auto* out = reinterpret_cast<unsigned char*>(stereo);
  size_t wanted = static_cast<size_t>(std::max(frames, 0)) * kBytesPerFrame;
  size_t filled = 0;
  while (filled < wanted && !impl->finished.load(std::memory_order_relaxed)) {
    size_t done = 0;
    int result = mpg123_read(impl->mh, out + filled, wanted - filled, &done);
    filled += done;
    // The format is pinned, so a new format is only an announcement. The
    // end comes with the last samples in the same call (they are counted
    // above); an error also ends the stream, as does a call that makes no
    // progress.
    bool goesOn = (result == MPG123_OK && done > 0) || result == MPG123_NEW_FORMAT;
    if (!goesOn) impl->finished.store(true, std::memory_order_relaxed);
  }
  return static_cast<int32_t>(filled / kBytesPerFrame);
}

bool Decoder::Seek(int64_t frame) {
  const off_t reached = mpg123_seek(impl->mh, static_cast<off_t>(std::max<int64_t>(frame, 0)), SEEK_SET);
  // At or past the end mpg123 stands at the end: nothing is left to read.
  impl->finished.store(reached < 0 || reached < frame, std::memory_order_relaxed);
  return reached >= 0;
}

const std::string& Decoder::Damage() const { return impl->damage; }

bool Decoder::Finished() const { return impl->finished.load(std::memory_order_relaxed); }

}  // namespace audio
