#pragma once
#include <string>

#include "app/capture.h"

// What CheckVideoFormat found.
enum class VideoFormat {
  Usable,
  Refused,      // ffmpeg cannot write H.264 and the sound under a name of that extension, or the size
  NoEncoder,    // ffmpeg cannot be run
};

// Whether the video --capture asks for can be written: an even size, which
// yuv420p needs, and a container that takes H.264 and the soundtrack as
// it goes in (AAC, or the MP3 kept), picked by ffmpeg from the name's
// extension as the capture's last step does: one tiny frame and the
// soundtrack's first moment go into a file of the same extension in a
// private temporary folder, which is removed again. Refused and NoEncoder
// come with a message in error.
VideoFormat CheckVideoFormat(const CaptureOptions& options, std::string& error);
