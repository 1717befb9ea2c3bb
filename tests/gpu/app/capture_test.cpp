#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "app/run_frames.h"
#include "core/timeline.h"
#include "platform/formats/png_decoder.h"
#include "support/app/program_run.h"
#include "support/audio/audio_fixture.h"

namespace fs = std::filesystem;
using program_run::Outcome;
using program_run::RunKelvane;
using program_run::TempFolder;

namespace {

// "{tmp}" in a case's arguments is a fresh folder of its own.
std::string WithFolder(std::string text, const std::string& folder) {
  for (size_t at; (at = text.find("{tmp}")) != std::string::npos;) text.replace(at, 5, folder);
  return text;
}

std::string EndOfPresentation() {
  char text[32];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(TimelineEnd()));
  return text;
}

// Where a run cannot keep what it makes, it says so, naming the path, before
// it draws anything; a bad time is a bad argument.
TEST(CaptureOutput, WhatCannotBeWrittenOrReachedFailsBeforeTheFirstFrame) {
  struct Case {
    const char* what;
    std::string arguments;
    int exitCode;
    std::string message;
  };
  const Case cases[] = {
      {"frames into a folder that cannot be made", "--frames /proc/x --at-frame 2", 1,
       "cannot make the folder /proc/x"},
      {"frames into a folder that cannot be written", "--frames /proc --at-frame 2", 1,
       "cannot write frames into /proc"},
      {"frames into a file", "--frames /proc/version --at-frame 2", 1,
       "cannot write frames into /proc/version: it is a file, not a folder"},
      {"a video in a folder that does not exist", "--capture /nonexistent/dir/x.mp4", 1,
       "cannot write the video /nonexistent/dir/x.mp4: the folder /nonexistent/dir does not exist"},
      {"a video in a folder that cannot be written", "--capture /proc/x.mp4", 1,
       "cannot write the video /proc/x.mp4: the folder /proc cannot be written"},
      {"a video named as a folder", "--capture '{tmp}'", 1, "cannot write the video {tmp}: it is a folder"},
      {"a time past the end", "--frames '{tmp}' --at 5,1000", 2,
       "'--at 1000': past the end of the presentation, which ends at " + EndOfPresentation() + " s"},
  };
  for (const Case& c : cases) {
    TempFolder folder("output");
    const Outcome outcome = RunKelvane("", WithFolder(c.arguments, folder.Path()) + " --size 64x36 --fps 10");
    EXPECT_EQ(outcome.exitCode, c.exitCode) << c.what << "\n" << outcome.errors;
    EXPECT_NE(outcome.errors.find("kelvane: " + WithFolder(c.message, folder.Path())), std::string::npos)
        << c.what << "\n" << outcome.errors;
    EXPECT_EQ(outcome.errors.find("wrote "), std::string::npos) << c.what << ": nothing is written";
    EXPECT_FALSE(std::regex_search(outcome.errors, std::regex(R"(\d frames in)"))) << c.what << ": nothing is rendered";
    EXPECT_TRUE(folder.Files().empty()) << c.what;
  }
}

TEST(CaptureOutput, AFramesFolderThatIsNotThereIsMadeWithItsParents) {
  TempFolder folder("made");
  const std::string frames = folder.Path() + "/shots/today";
  const Outcome outcome = RunKelvane("", "--frames '" + frames + "' --at-frame 2 --size 64x36 --fps 10");
  EXPECT_EQ(outcome.exitCode, 0) << outcome.errors;
  EXPECT_EQ(folder.Files(), std::vector<std::string>{"shots/today/frame000002_t000.000.png"});
}

TEST(CaptureOutput, WithoutFfmpegItSaysSoAndFails) {
  TempFolder folder("noffmpeg");
  const Outcome outcome = RunKelvane("PATH=/nonexistent", "--capture '" + folder.Path() + "/never.mp4' --size 64x36");
  EXPECT_EQ(outcome.exitCode, 1) << outcome.errors;
  EXPECT_NE(outcome.errors.find("ffmpeg"), std::string::npos) << outcome.errors;
  EXPECT_TRUE(folder.Files().empty());
}

// A request that cannot be met is refused with exit 2, naming its option,
// and leaves nothing on disk: not the folder --frames would have made, nor
// a trial file of the video's format. Only an effect played alone that ends
// itself early needs its run to tell.
TEST(CaptureOutput, RequestsThatCannotBeMetAreRefusedAndLeaveNothing) {
  struct Case {
    const char* what;
    std::string arguments;
    std::string message;
  };
  const Case cases[] = {
      {"a frame past the end", "--frames '{tmp}/new' --at-frame 99999999", "'--at-frame 99999999': past the end"},
      {"a frame past an effect's seconds", "--frames '{tmp}/new' --effect 11 --for 2 --at-frame 5000",
       "'--at-frame 5000': past the end"},
      {"a frame before the start", "--frames '{tmp}/new' --start 10 --at-frame 5",
       "'--at-frame 5' lies before '--start 10'"},
      {"a video without an extension", "--capture '{tmp}/video'", "'--capture {tmp}/video': the name needs"},
      {"a video of an unknown format", "--capture '{tmp}/video.xyz'",
       "'--capture {tmp}/video.xyz': ffmpeg cannot write"},
      {"a video named as a picture", "--capture '{tmp}/video.png'",
       "'--capture {tmp}/video.png': ffmpeg cannot write"},
      {"a video of an odd size", "--capture '{tmp}/video.mp4' --size 65x36",
       "'--capture {tmp}/video.mp4': a video needs an even width and height"},
      {"a time an effect alone never reaches", "--frames '{tmp}/new/deeper' --effect 0 --for 20 --at 10",
       "'--at 10' was not reached: effect 0 (CLoading) ended itself"},
  };
  for (const Case& c : cases) {
    TempFolder folder("refused");
    const Outcome outcome = RunKelvane("", "--size 64x36 --fps 10 " + WithFolder(c.arguments, folder.Path()));
    EXPECT_EQ(outcome.exitCode, 2) << c.what << "\n" << outcome.errors;
    EXPECT_NE(outcome.errors.find("kelvane: " + WithFolder(c.message, folder.Path())), std::string::npos)
        << c.what << "\n" << outcome.errors;
    EXPECT_TRUE(fs::is_empty(folder.Path())) << c.what;
  }
}

// The last frame of a run and the first frame of a start are known before
// the run, and are the frames the run really draws there.
TEST(CaptureFrames, TheFramesKnownBeforeTheRunAreTheRunsOwn) {
  struct Case {
    const char* what;
    std::string arguments;
    long frame;          // the frame that is written
    std::string before;  // the frame number next to it, refused
  };
  const PlayOptions alone{EffectClassId::Scroller, 1.0f, {}};
  const long last = LastFrame(alone, 10);
  const long first = FirstFrameAt(3.0, 10);
  const Case cases[] = {
      {"the last frame of an effect alone", "--effect 11 --for 1", last, std::to_string(last + 1)},
      {"the first frame of a start", "--start 3", first, std::to_string(first - 1)},
  };
  for (const Case& c : cases) {
    TempFolder folder("known");
    const std::string frames = " --frames '" + folder.Path() + "' --size 64x36 --fps 10 ";
    const Outcome written = RunKelvane("", c.arguments + frames + "--at-frame " + std::to_string(c.frame));
    EXPECT_EQ(written.exitCode, 0) << c.what << "\n" << written.errors;
    ASSERT_EQ(folder.Files().size(), 1u) << c.what;
    char name[32];
    std::snprintf(name, sizeof name, "frame%06ld_", c.frame);
    EXPECT_TRUE(folder.Files()[0].starts_with(name)) << c.what << ": " << folder.Files()[0];
    const Outcome refused = RunKelvane("", c.arguments + frames + "--at-frame " + c.before);
    EXPECT_EQ(refused.exitCode, 2) << c.what << "\n" << refused.errors;
  }
}

TEST(CaptureFrames, TimesInAnyOrderEachGetTheirFrame) {
  TempFolder folder("order");
  const Outcome outcome = RunKelvane("", "--frames '" + folder.Path() + "' --at 30,10,10 --size 64x36 --fps 10");
  EXPECT_EQ(outcome.exitCode, 0) << outcome.errors;
  const std::vector<std::string> names = folder.Files();
  ASSERT_EQ(names.size(), 2u);
  EXPECT_NE(names[0].find("_t010.000"), std::string::npos) << names[0];
  EXPECT_NE(names[1].find("_t030.000"), std::string::npos) << names[1];
}

// In 4:3 the 16:9 picture is letterboxed: the bands above and below it are
// black on screen, and so in the files, whatever alpha the back buffer
// holds there. At 12 s the picture is a title card on a white backdrop.
TEST(CaptureFrames, PngFramesAreOpaqueAsTheScreenShowsThem) {
  TempFolder folder("opaque");
  const Outcome outcome = RunKelvane("", "--frames '" + folder.Path() + "' --at 12 --aspect 4:3 --size 64x36 --fps 10");
  ASSERT_EQ(outcome.exitCode, 0) << outcome.errors;
  const std::vector<std::string> names = folder.Files();
  ASSERT_EQ(names.size(), 1u);
  std::ifstream in(folder.Path() + "/" + names[0], std::ios::binary);
  const std::vector<char> png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::optional<gfx::ImageData> image = formats::DecodePng(png.data(), png.size());
  ASSERT_TRUE(image);
  size_t seeThrough = 0;
  for (size_t i = 3; i < image->rgba.size(); i += 4) seeThrough += image->rgba[i] != 255;
  EXPECT_EQ(seeThrough, 0u) << "pixels that are not opaque";
  auto brightness = [&](uint32_t x, uint32_t y) {
    const size_t at = (size_t{y} * image->width + x) * 4;
    return image->rgba[at] + image->rgba[at + 1] + image->rgba[at + 2];
  };
  const uint32_t middle = image->width / 2;
  EXPECT_EQ(brightness(middle, 0), 0) << "the top band is black";
  EXPECT_EQ(brightness(middle, image->height - 1), 0) << "the bottom band is black";
  EXPECT_GT(brightness(2, image->height / 2), 3 * 200) << "the backdrop between them is white";
}

// Each picture is on disk as soon as it is drawn: a run killed long before
// its last picture keeps the first, whole (PNGs are renamed into place).
// The run is watched until the first one appears, then killed.
TEST(CaptureFrames, AKilledRunKeepsThePicturesDrawnBeforeTheKill) {
  TempFolder folder("killed");
  const std::string program = program_run::KelvaneProgram().string();
  const std::vector<std::string> arguments = {program, "--frames", folder.Path(), "--effect", "3", "--for", "3600",
                                              "--at", "1,3599", "--size", "64x36", "--fps", "5"};
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
  pid_t child = 0;
  ASSERT_EQ(posix_spawn(&child, program.c_str(), &quiet, nullptr, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&quiet);
  auto pngs = [&] {
    std::vector<std::string> names;
    for (const std::string& name : folder.Files())
      if (name.ends_with(".png")) names.push_back(name);
    return names;
  };
  int status = 0;
  bool ended = false;
  while (pngs().empty() && !ended) {
    ended = waitpid(child, &status, WNOHANG) == child;
    if (!ended) usleep(10000);
  }
  if (!ended) {
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
  }
  EXPECT_TRUE(WIFSIGNALED(status)) << "the run ended by itself before a picture appeared";
  const std::vector<std::string> kept = pngs();
  ASSERT_EQ(kept.size(), 1u) << "the first picture alone, long before the last";
  EXPECT_NE(kept[0].find("t001.000"), std::string::npos) << kept[0];
  std::ifstream in(folder.Path() + "/" + kept[0], std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto picture = formats::DecodePng(bytes.data(), bytes.size());
  ASSERT_TRUE(picture) << "a whole picture";
  EXPECT_EQ(picture->width, 64u);
}

// A name that ffmpeg would read as an option or a protocol is still a file.
TEST(CaptureVideo, AnyFileNameIsJustAFileName) {
  TempFolder folder("names");
  const std::string name = "-pipe:1 video.mp4";
  const Outcome outcome = RunKelvane("", "--capture '" + folder.Path() + "/" + name + "' --size 64x36 --fps 5");
  EXPECT_EQ(outcome.exitCode, 0) << outcome.errors;
  EXPECT_EQ(folder.Files(), std::vector<std::string>{name}) << "temporary files must be gone";
  EXPECT_GT(fs::file_size(folder.Path() + "/" + name), 0u);
}

// What ffprobe counts in one stream of a video: packets and seconds.
struct StreamCount {
  long packets = -1;
  double seconds = -1;
};

StreamCount Probe(const std::string& video, const char* stream) {
  const std::string command = std::string("ffprobe -v error -count_packets -select_streams ") + stream +
                              " -show_entries stream=nb_read_packets,duration -of csv=p=0 '" + video + "'";
  StreamCount count;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    if (std::fscanf(pipe, "%lf,%ld", &count.seconds, &count.packets) != 2) count = {};
    pclose(pipe);
  }
  return count;
}

// A soundtrack cut short ends early in the video; the pictures go on to
// the end of the presentation, every frame of them.
TEST(CaptureVideo, ACutSoundtrackEndsEarlyAndTheVideoKeepsEveryFrame) {
  TempFolder data("cutdata");
  TempFolder out("cutvideo");
  const std::vector<unsigned char> cut = test_audio::ReadAudioFixture("cut_soundtrack.mp3");
  ASSERT_FALSE(cut.empty());
  program_run::WriteFile(data.Path() + "/soundtrack.mp3", std::vector<char>(cut.begin(), cut.end()));
  const std::string video = out.Path() + "/cut.mp4";
  const Outcome outcome = RunKelvane("KELVANE_DATA='" + data.Path() + "'", "--capture '" + video + "' --size 64x36 --fps 5");
  ASSERT_EQ(outcome.exitCode, 0) << outcome.errors;
  EXPECT_NE(outcome.errors.find("kelvane: the soundtrack soundtrack.mp3 is damaged: cut off"), std::string::npos)
      << outcome.errors;
  std::smatch done;
  ASSERT_TRUE(std::regex_search(outcome.errors, done, std::regex(R"((\d+) frames in)"))) << outcome.errors;
  const long frames = std::stol(done[1]);
  const StreamCount pictures = Probe(video, "v:0");
  const StreamCount sound = Probe(video, "a:0");
  EXPECT_EQ(pictures.packets, frames) << "every frame rendered is in the video";
  EXPECT_GT(sound.packets, 0) << "the part of the soundtrack that is there is in it";
  EXPECT_LT(sound.seconds, 2.0);
  EXPECT_GT(pictures.seconds, 100.0);
}

// The one PNG in a folder and the same frame of the video beside it,
// decoded by ffmpeg as a player would: to RGB by the colour tags.
struct DecodedBeside {
  double meanDifference = 1e9;  // per channel, in levels
  int contrast = 0;             // brightest minus darkest channel of the PNG
};

DecodedBeside DecodeBesidePng(const std::string& video, const TempFolder& folder) {
  std::string png;
  for (const std::string& name : folder.Files())
    if (name.ends_with(".png")) png = name;
  std::smatch number;
  DecodedBeside result;
  if (!std::regex_search(png, number, std::regex(R"(frame0*(\d+))"))) return result;
  std::ifstream in(folder.Path() + "/" + png, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto picture = formats::DecodePng(bytes.data(), bytes.size());
  if (!picture) return result;
  const std::string command = "ffmpeg -v error -i '" + video + "' -vf 'select=eq(n\\," + number[1].str() +
                              ")' -frames:v 1 -f rawvideo -pix_fmt rgba -";
  std::vector<uint8_t> decoded(picture->rgba.size());
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return result;
  const size_t got = std::fread(decoded.data(), 1, decoded.size(), pipe);
  pclose(pipe);
  if (got != decoded.size()) return result;
  double difference = 0;
  int darkest = 255, brightest = 0;
  for (size_t i = 0; i < decoded.size(); ++i) {
    if (i % 4 == 3) continue;
    difference += std::abs(int{decoded[i]} - int{picture->rgba[i]});
    darkest = std::min(darkest, int{picture->rgba[i]});
    brightest = std::max(brightest, int{picture->rgba[i]});
  }
  result.meanDifference = difference / static_cast<double>(decoded.size() / 4 * 3);
  result.contrast = brightest - darkest;
  return result;
}

// One line of ffprobe's fields for the first stream of a kind ("v:0").
std::string ProbeFields(const std::string& input, const char* stream, const char* fields) {
  const std::string command = std::string("ffprobe -v error -select_streams ") + stream + " -show_entries stream=" +
                              fields + " -of csv=p=0 " + input;
  std::string line;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char text[256] = "";
    if (std::fgets(text, sizeof text, pipe)) line = text;
    pclose(pipe);
  }
  while (!line.empty() && (line.back() == '\n' || line.back() == ',')) line.pop_back();
  return line;
}

// The video shows the frames the run drew: a frame of it decoded again is
// the PNG of that frame but for the encoder's loss, which is small beside
// a plane out of place, swapped chroma or a picture upside down. The badge
// effect is an orange disc on white, strong in both chroma planes.
TEST(CaptureVideo, AFrameOfTheVideoIsThePictureOfThatFrame) {
  TempFolder folder("samepicture");
  const std::string video = folder.Path() + "/alone.mp4";
  const Outcome outcome = RunKelvane("", "--capture '" + video + "' --frames '" + folder.Path() +
                                             "' --effect 3 --for 1 --at 0.5 --size 160x90 --fps 10");
  ASSERT_EQ(outcome.exitCode, 0) << outcome.errors;
  const DecodedBeside decoded = DecodeBesidePng(video, folder);
  EXPECT_LT(decoded.meanDifference, 6.0) << "mean difference per channel";
  EXPECT_GT(decoded.contrast, 200) << "a picture with colours on it";
}

// What a video site expects: the matrix the planes were made with, written
// into the H.264 stream itself (its VUI, read from the bare stream) as well
// as the container, BT.709 primaries and transfer of sRGB pictures, limited
// range, and AAC sound unless the MP3 is kept. A player that honours the
// tags gets the PNG back within two levels; with the other matrix the
// badge's orange is off by about six.
TEST(CaptureVideo, ColourTagsAndSoundAreWhatVideoSitesExpect) {
  struct Case {
    const char* what;
    const char* options;
    const char* colours;  // range, matrix, transfer, primaries: as ffprobe lists them
    const char* sound;
  };
  const Case cases[] = {
      {"HD", "--size 1280x720", "tv,bt709,bt709,bt709", "aac"},
      {"SD", "--size 640x360", "tv,smpte170m,bt709,bt709", "aac"},
      {"MP3 kept", "--size 640x360 --keep-mp3", "tv,smpte170m,bt709,bt709", "mp3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder("tags");
    const std::string video = folder.Path() + "/tagged.mp4";
    const Outcome outcome = RunKelvane("", "--capture '" + video + "' --frames '" + folder.Path() +
                                               "' --effect 3 --for 1 --at 0.5 --fps 10 " + c.options);
    ASSERT_EQ(outcome.exitCode, 0) << outcome.errors;
    const char* colourFields = "color_space,color_primaries,color_transfer,color_range";
    EXPECT_EQ(ProbeFields("'" + video + "'", "v:0", "codec_name,pix_fmt"), "h264,yuv420p");
    EXPECT_EQ(ProbeFields("'" + video + "'", "v:0", colourFields), c.colours) << "the container's";
    const std::string bare = folder.Path() + "/bare.h264";
    ASSERT_EQ(std::system(("ffmpeg -v error -i '" + video + "' -map 0:v -c copy -f h264 '" + bare + "'").c_str()), 0);
    EXPECT_EQ(ProbeFields("'" + bare + "'", "v:0", colourFields), c.colours) << "the stream's own";
    EXPECT_EQ(ProbeFields("'" + video + "'", "a:0", "codec_name"), c.sound);
    fs::remove(bare);
    EXPECT_LT(DecodeBesidePng(video, folder).meanDifference, 2.0) << "mean difference per channel";
  }
}

// One effect alone after loading, written as frames: the voxel squares at
// half size, and the run over once its seconds have passed.
TEST(EffectAlone, FramesShowOnlyThatEffectAndTheRunEndsAfterItsSeconds) {
  TempFolder folder("alone");
  const Outcome outcome =
      RunKelvane("", "--frames '" + folder.Path() + "' --effect 10 --for 1 --at 0.5 --size 640x360 --fps 10");
  ASSERT_EQ(outcome.exitCode, 0) << outcome.errors;
  const std::vector<std::string> written = folder.Files();
  ASSERT_EQ(written.size(), 1u);
  std::ifstream in(folder.Path() + "/" + written[0], std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto picture = formats::DecodePng(bytes.data(), bytes.size());
  ASSERT_TRUE(picture);
  auto red = [&](uint32_t x, uint32_t y) { return picture->rgba[(y * picture->width + x) * 4]; };
  // Black frames from y = 64 to 194: nine squares to x = 585, then seven to
  // x = 455; the white of the empty picture everywhere else.
  struct Spot {
    uint32_t x, y;
    bool square;
  };
  for (Spot spot : {Spot{10, 60, false}, Spot{10, 70, true}, Spot{580, 70, true}, Spot{590, 70, false},
                    Spot{450, 190, true}, Spot{460, 190, false}, Spot{10, 198, false}}) {
    EXPECT_EQ(red(spot.x, spot.y) < 32, spot.square) << spot.x << ", " << spot.y;
  }

  // Known before the run: a bad argument.
  const Outcome late =
      RunKelvane("", "--frames '" + folder.Path() + "' --effect 10 --for 1 --at 1.5 --size 64x36 --fps 10");
  EXPECT_EQ(late.exitCode, 2) << late.errors;
  EXPECT_NE(late.errors.find("past the end of the run"), std::string::npos) << late.errors;
}

TEST(EffectAlone, AnIdWithoutAClassIsAUsageError) {
  const Outcome outcome = RunKelvane("", "--effect 16 --frames /tmp/never --at 1");
  EXPECT_EQ(outcome.exitCode, 2);
  EXPECT_NE(outcome.errors.find("--list-effects"), std::string::npos) << outcome.errors;
  EXPECT_FALSE(fs::exists("/tmp/never"));
}

}  // namespace
