#pragma once
#include <string>

// What CheckVideoFormat found.
enum class VideoFormat {
  Usable,
  Refused,      // ffmpeg cannot write H.264 under a name of that extension
  NoEncoder,    // ffmpeg cannot be run
};

// Whether ffmpeg picks a container that takes H.264 and the MP3 soundtrack
// for the name of the video, from its extension, as the capture's last step
// does: one tiny frame and the soundtrack's first moment go into a file of
// the same extension in a private temporary folder, which is removed again. Refused and NoEncoder come with a message
// in error.
VideoFormat CheckVideoFormat(const std::string& path, std::string& error);
