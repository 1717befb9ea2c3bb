#pragma once
#include <cstdint>
#include <string>
#include <vector>

// ffmpeg's arguments for the soundtrack's codec: AAC, or with keepMp3 the
// MP3 copied as it is.
std::vector<std::string> SoundtrackCodec(bool keepMp3);

// Puts the embedded soundtrack under a finished, silent video: the music
// starts musicOffset seconds after the video's first frame (before it when
// negative: the video began part-way) and is cut where `seconds` of
// pictures end; music that ends early leaves the rest silent. The music
// goes in as AAC, or as the MP3 it is with keepMp3. Without music the video
// is copied as it is. Nothing is left under `path` when it
// fails; false then, said why.
bool MuxSoundtrack(const std::string& video, const std::string& path, bool withMusic, double musicOffset,
                   double seconds, bool keepMp3);

// The embedded soundtrack, or its first `largest` bytes, as a file ffmpeg
// can read at path. False when there is none, and false with why when it
// cannot be written.
bool WriteSoundtrackFile(const std::string& path, std::string& why, uint32_t largest = UINT32_MAX);

// ffmpeg reads a name starting with "-" as an option and one with a colon as
// a protocol (pipe:, tee:, ...); its file protocol makes any name a file.
std::string AsFfmpegFile(const std::string& path);
