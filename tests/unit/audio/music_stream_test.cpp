// Opening, decoding and closing the soundtrack record, without any output.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "assets/music.h"
#include "data/resource_ids.h"
#include "tests/support/audio/audio_fixture.h"

namespace {

using test_audio::ReadAudioFixture;

// Reads until a call gives fewer frames than asked, which is taken as the end of the stream. A
// length that is an exact multiple of chunkFrames costs one more call that gives 0. chunkFrames
// must be above 0, or the loop would never end.
std::vector<int16_t> DecodeAll(MusicStream* music, int32_t chunkFrames) {
  std::vector<int16_t> pcm;
  std::vector<int16_t> chunk(static_cast<size_t>(chunkFrames) * 2);
  for (;;) {
    int32_t frames = music->stream->Read(chunk.data(), chunkFrames);
    // A frame is two samples, left and right. Only the part just filled is appended, since the
    // rest of the chunk still holds older samples.
    pcm.insert(pcm.end(), chunk.begin(), chunk.begin() + frames * 2);
    if (frames < chunkFrames) break;
  }
  return pcm;
}

class TwoTonesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    mp3 = ReadAudioFixture("two_tones.mp3");
    ASSERT_FALSE(mp3.empty()) << "fixture missing";
  }
  std::vector<unsigned char> mp3;
};

TEST_F(TwoTonesTest, DecodesEverySampleUpToTheLast) {
  MusicStream* music = OpenMusicFromMemory(mp3.data(), static_cast<int32_t>(mp3.size()));
  ASSERT_TRUE(music->stream);
  std::vector<int16_t> pcm = DecodeAll(music, 4096);
  EXPECT_TRUE(music->stream->Finished());
  // The encoder's padding is trimmed and the final samples, which come with
  // the end of the stream, are kept.
  EXPECT_EQ(pcm.size(), static_cast<size_t>(test_audio::kTwoTonesFrames) * 2);
  int peak = 0;
  for (int16_t s : pcm) peak = std::max(peak, std::abs(static_cast<int>(s)));
  // MP3 is lossy, so the peak may miss the tone's amplitude by 6 % of full scale, about 1966
  // steps.
  EXPECT_NEAR(peak, test_audio::kToneAmplitude * 32767, 0.06 * 32767);
  CloseMusic(music);
}

TEST_F(TwoTonesTest, ChunkSizesDoNotChangeTheSamples) {
  MusicStream* reference = OpenMusicFromMemory(mp3.data(), static_cast<int32_t>(mp3.size()));
  // One chunk is longer than the whole fixture, so the reference comes from a single read.
  std::vector<int16_t> expected = DecodeAll(reference, 65536);
  CloseMusic(reference);
  // Chunks of 1 and 7 split the 1152-sample frames of an MP3 stream, 1152 matches one, and 2048
  // spans more than one, so samples left over between reads must be carried on correctly.
  for (int32_t chunk : {1, 7, 1152, 2048}) {
    MusicStream* music = OpenMusicFromMemory(mp3.data(), static_cast<int32_t>(mp3.size()));
    EXPECT_EQ(DecodeAll(music, chunk), expected) << "chunks of " << chunk;
    CloseMusic(music);
  }
}

TEST_F(TwoTonesTest, AStreamCutShortPlaysWhatItHasThenEnds) {
  int32_t half = static_cast<int32_t>(mp3.size() / 2);
  MusicStream* music = OpenMusicFromMemory(mp3.data(), half);
  ASSERT_TRUE(music->stream);
  size_t frames = DecodeAll(music, 4096).size() / 2;
  EXPECT_TRUE(music->stream->Finished());
  // Half the bytes hold only roughly half the playing time, as the cut may fall inside a frame, so
  // 40 to 60 % is accepted. Multiplying before dividing keeps the integer bounds from being
  // rounded early.
  EXPECT_GT(frames, test_audio::kTwoTonesFrames * 4 / 10);
  EXPECT_LT(frames, test_audio::kTwoTonesFrames * 6 / 10);
  CloseMusic(music);
}

// A stream shorter than its info frame announces still plays, and says it
// is cut; a whole one says nothing, and so does one without an info frame
// whose first frame is poorer than the rest (its bitrate changes).
TEST(MusicStream, AStreamShorterThanItAnnouncesIsToldAsCut) {
  struct Case {
    const char* fixture;
    const char* damage;
  };
  // An empty damage text means the stream is reported as whole; otherwise the entire message has
  // to match.
  const Case cases[] = {
      {"two_tones.mp3", ""},
      {"cut_soundtrack.mp3", "cut off: 1.0 s of the 2.0 s it announces"},
      {"vbr_without_info.mp3", ""},
  };
  for (const Case& c : cases) {
    std::vector<unsigned char> mp3 = ReadAudioFixture(c.fixture);
    ASSERT_FALSE(mp3.empty()) << c.fixture;
    MusicStream* music = OpenMusicFromMemory(mp3.data(), static_cast<int32_t>(mp3.size()));
    ASSERT_TRUE(music->stream) << c.fixture;
    EXPECT_EQ(music->stream->Damage(), c.damage) << c.fixture;
    EXPECT_GT(DecodeAll(music, 4096).size(), 0u) << c.fixture;
    CloseMusic(music);
  }
}

struct Undecodable {
  const char* what;
  std::vector<unsigned char> bytes;
};

TEST(MusicStream, BytesThatAreNoMp3GiveARecordWithoutAStream) {
  std::string text(8192, ' ');
  // Repeats the 19 characters of the line, newline included; the index stays within 0..18, so the
  // literal's closing zero is not copied.
  for (size_t i = 0; i < text.size(); ++i) text[i] = "not an mpeg stream\n"[i % 19];
  const Undecodable cases[] = {
      {"nothing", {}},
      {"text", std::vector<unsigned char>(text.begin(), text.end())},
      {"zeros", std::vector<unsigned char>(8192, 0)},
  };
  for (const Undecodable& c : cases) {
    // data() of an empty vector may or may not be null, so null is passed explicitly along with
    // the size 0.
    const unsigned char* data = c.bytes.empty() ? nullptr : c.bytes.data();
    MusicStream* music = OpenMusicFromMemory(data, static_cast<int32_t>(c.bytes.size()));
    ASSERT_NE(music, nullptr) << c.what;
    EXPECT_FALSE(music->stream) << c.what;
    // A record without a stream must go through the same play, stop and close calls as a good one,
    // so callers need no special case.
    PlayMusic(music);
    StopMusic(music);
    CloseMusic(music);
  }
}

TEST(MusicStream, TheEmbeddedSoundtrackOpensAndDecodes) {
  MusicStream* music = OpenMusic(ResourceId::Soundtrack);
  ASSERT_TRUE(music->stream);
  // One second at 44100 Hz, with two samples a frame.
  std::vector<int16_t> second(44100 * 2);
  EXPECT_EQ(music->stream->Read(second.data(), 44100), 44100);
  // The frame count alone would also be met by a decode that gave only silence.
  EXPECT_TRUE(std::any_of(second.begin(), second.end(), [](int16_t s) { return s != 0; }));
  CloseMusic(music);
}

TEST(MusicStream, AMissingResourceGivesARecordWithoutAStream) {
  MusicStream* music = OpenMusic(ResourceId{161});
  // A failed lookup still gives a record, told apart only by its empty stream, and it is closed
  // like the others.
  ASSERT_NE(music, nullptr);
  EXPECT_FALSE(music->stream);
  CloseMusic(music);
}

}  // namespace
