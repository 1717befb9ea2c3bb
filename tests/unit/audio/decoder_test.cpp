#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets/memory_file.h"
#include "platform/audio/decoder.h"
#include "support/audio/audio_fixture.h"

namespace {

const audio::FileCallbacks kMemoryFile = {MemoryFileOpen, MemoryFileClose, MemoryFileRead, MemoryFileSeek,
                                          MemoryFileTell};

// A stream is only cut off against the length its info frame announces;
// one without an info frame whose bitrate changes from frame to frame is
// not taken for cut because its first frame is poorer than the rest.
TEST(DecoderDamage, OnlyAnInfoFrameAnnouncesALengthToFallShortOf) {
  struct Case {
    const char* fixture;
    const char* damage;
  };
  const Case cases[] = {
      {"two_tones.mp3", ""},
      {"cut_soundtrack.mp3", "cut off: 1.0 s of the 2.0 s it announces"},
      {"vbr_without_info.mp3", ""},
  };
  for (const Case& c : cases) {
    const std::vector<unsigned char> mp3 = test_audio::ReadAudioFixture(c.fixture);
    ASSERT_FALSE(mp3.empty()) << c.fixture;
    currentMusicData = {mp3.data(), static_cast<int32_t>(mp3.size())};
    std::string why;
    const std::unique_ptr<audio::Decoder> decoder = audio::Decoder::Open(kMemoryFile, c.fixture, &why);
    ASSERT_NE(decoder, nullptr) << c.fixture << ": " << why;
    EXPECT_EQ(decoder->Damage(), c.damage) << c.fixture;
    std::vector<int16_t> samples(4096 * 2);
    EXPECT_EQ(decoder->Read(samples.data(), 4096), 4096) << c.fixture << " plays";
  }
}

}  // namespace
