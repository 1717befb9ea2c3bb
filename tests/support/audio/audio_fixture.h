#pragma once
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace test_audio {

// tests/fixtures/audio/two_tones.mp3 (made by make_two_tones.sh there):
// 44.1 kHz stereo, 0.6 s of a half-scale sine centred on band 100, then
// 0.6 s centred on band 40.
constexpr int kTwoTonesFrames = 52920;
constexpr int kFirstToneBand = 100;
constexpr int kSecondToneBand = 40;
constexpr float kToneAmplitude = 0.5f;

inline std::vector<unsigned char> ReadAudioFixture(const std::string& name) {
  const char* root = std::getenv("KV_SOURCE_DIR");
  std::string path = std::string(root ? root : ".") + "/tests/fixtures/audio/" + name;
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace test_audio
