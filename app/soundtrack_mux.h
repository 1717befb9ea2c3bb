#pragma once
#include <string>

// Puts the embedded soundtrack under a finished, silent video: the music
// starts musicOffset seconds after the video's first frame (before it when
// negative: the video began part-way) and is cut where `seconds` of
// pictures end; music that ends early leaves the rest silent. Without
// music the video is copied as it is. Nothing is left under `path` when it
// fails; false then, said why.
bool MuxSoundtrack(const std::string& video, const std::string& path, bool withMusic, double musicOffset,
                   double seconds);

// ffmpeg reads a name starting with "-" as an option and one with a colon as
// a protocol (pipe:, tee:, ...); its file protocol makes any name a file.
std::string AsFfmpegFile(const std::string& path);
