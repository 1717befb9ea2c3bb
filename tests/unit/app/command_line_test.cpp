#include "app/command_line.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/timeline.h"

namespace {

struct Parsed {
  bool ok;
  CommandLine options;
  std::string error;
};

Parsed Parse(std::vector<const char*> arguments) {
  arguments.insert(arguments.begin(), "kelvane");
  Parsed parsed;
  parsed.options.help = true;  // must be reset by the parser
  parsed.ok = ParseCommandLine(static_cast<int>(arguments.size()), arguments.data(), parsed.options, parsed.error);
  return parsed;
}

// Each command line fails with a message for the user.
void ExpectEachRefused(const std::vector<std::vector<const char*>>& cases) {
  for (const auto& arguments : cases) {
    const Parsed parsed = Parse(arguments);
    std::string joined;
    for (const char* a : arguments) joined += std::string(a) + " ";
    EXPECT_FALSE(parsed.ok) << joined;
    EXPECT_FALSE(parsed.error.empty()) << joined;
  }
}

TEST(CommandLine, NoOptionsRunThePresentation) {
  const Parsed parsed = Parse({});
  ASSERT_TRUE(parsed.ok);
  EXPECT_FALSE(parsed.options.help);
}

TEST(CommandLine, HelpIsAFlag) {
  const Parsed parsed = Parse({"--help"});
  ASSERT_TRUE(parsed.ok);
  EXPECT_TRUE(parsed.options.help);
}

TEST(CommandLine, RejectsWhatItDoesNotKnowAndNamesIt) {
  const std::vector<std::vector<const char*>> cases = {
      {"--helpme"}, {"-h"}, {"--help", "extra"}, {"--HELP"}, {""},
  };
  for (const auto& arguments : cases) {
    const Parsed parsed = Parse(arguments);
    const std::string bad = arguments.back();
    EXPECT_FALSE(parsed.ok) << bad;
    EXPECT_NE(parsed.error.find("'" + bad + "'"), std::string::npos) << parsed.error;
  }
}

TEST(CommandLine, HeadlessRunsTakeTheirSettings) {
  const Parsed parsed = Parse({"--capture", "out file.mp4", "--size", "1920x1080", "--aspect", "4:3", "--fps", "30"});
  ASSERT_TRUE(parsed.ok) << parsed.error;
  const CaptureOptions& capture = parsed.options.capture;
  EXPECT_TRUE(parsed.options.headless);
  EXPECT_EQ(capture.videoPath, "out file.mp4");
  EXPECT_EQ(capture.display.width, 1920.0f);
  EXPECT_EQ(capture.display.height, 1080.0f);
  EXPECT_EQ(capture.display.aspectIndex, 0);
  EXPECT_EQ(capture.fps, 30);

  const Parsed frames = Parse({"--frames", "shots", "--at", "0,12.5,30", "--at-frame", "0,81"});
  ASSERT_TRUE(frames.ok) << frames.error;
  EXPECT_EQ(frames.options.capture.framesFolder, "shots");
  EXPECT_EQ(frames.options.capture.atTimes, (std::vector<double>{0.0, 12.5, 30.0}));
  EXPECT_EQ(frames.options.capture.atFrames, (std::vector<long>{0, 81}));
  EXPECT_EQ(frames.options.capture.display.width, 1280.0f) << "the default size";
  EXPECT_EQ(frames.options.capture.fps, 60);
}

TEST(CommandLine, RejectsMalformedOrLoneHeadlessSettings) {
  const std::vector<std::vector<const char*>> cases = {
      {"--capture"},                                   // no value
      {"--capture", ""},                               // empty name
      {"--capture", "a.mp4", "--size", "1280"},        // no height
      {"--capture", "a.mp4", "--size", "0x720"},       // too small
      {"--capture", "a.mp4", "--size", "1280x720x3"},  // trailing junk
      {"--capture", "a.mp4", "--aspect", "21:9"},      // unknown aspect
      {"--capture", "a.mp4", "--fps", "0"},            // no frames
      {"--capture", "a.mp4", "--fps", "60fps"},        // trailing junk
      {"--frames", "shots"},                           // which frames?
      {"--frames", "shots", "--at", "1,,2"},           // empty item
      {"--frames", "shots", "--at", "-1"},             // before the start
      {"--frames", "shots", "--at-frame", "x"},        // not a number
      {"--at", "3"},                                   // no folder
      {"--size", "640x360"},                           // no headless run
  };
  ExpectEachRefused(cases);
}

// The built-in timeline tells where the presentation ends, and --for where
// an effect played alone ends, so a time past it is refused before any
// rendering. The last frames may come a frame or two after the end, so
// those are left to the run.
TEST(CommandLine, TimesPastTheEndOfTheTimelineAreRefused) {
  const double end = TimelineEnd();
  struct Case {
    double time;
    bool ok;
  };
  const Case cases[] = {{0, true}, {end, true}, {end + 0.1, true}, {end + 0.3, false}, {1000, false}};
  for (const Case& c : cases) {
    char at[32];
    std::snprintf(at, sizeof at, "1,%g", c.time);
    const Parsed parsed = Parse({"--frames", "shots", "--at", at, "--fps", "10"});
    EXPECT_EQ(parsed.ok, c.ok) << at;
    if (c.ok) continue;
    char expected[128];
    std::snprintf(expected, sizeof expected, "'--at %g': past the end of the presentation, which ends at %g s", c.time,
                  end);
    EXPECT_EQ(parsed.error, expected);
  }

  const Parsed alone = Parse({"--frames", "shots", "--effect", "11", "--for", "2.5", "--at", "1,3", "--fps", "10"});
  EXPECT_FALSE(alone.ok) << "an effect played alone ends the run after its seconds";
  EXPECT_EQ(alone.error, "'--at 3': past the end of the run, which plays the effect for 2.5 s");
  EXPECT_TRUE(Parse({"--frames", "shots", "--effect", "11", "--for", "2.5", "--at", "1,2.5"}).ok);
}

TEST(CommandLine, AnEffectPlaysAloneInEveryRunningMode) {
  const Parsed alone = Parse({"--effect", "11"});
  ASSERT_TRUE(alone.ok) << alone.error;
  EXPECT_EQ(alone.options.play.effect, EffectClassId::Scroller);
  EXPECT_EQ(alone.options.play.seconds, 20.0f) << "the default";
  EXPECT_FALSE(alone.options.headless);

  const Parsed frames = Parse({"--frames", "out", "--effect", "10", "--for", "2.5", "--at", "1,2"});
  ASSERT_TRUE(frames.ok) << frames.error;
  EXPECT_EQ(frames.options.play.effect, EffectClassId::VoxelCubes);
  EXPECT_EQ(frames.options.play.seconds, 2.5f);
  EXPECT_TRUE(frames.options.headless);

  const Parsed capture = Parse({"--effect", "0", "--capture", "loading.mp4"});
  ASSERT_TRUE(capture.ok) << capture.error;
  EXPECT_EQ(capture.options.play.effect, EffectClassId::Loading);

  const Parsed whole = Parse({"--frames", "out", "--at", "3"});
  EXPECT_EQ(whole.options.play.effect, EffectClassId::None) << "without --effect: the presentation";
}

TEST(CommandLine, RejectsIdsWithoutAClassAndSecondsWithoutAnEffect) {
  const std::vector<std::vector<const char*>> cases = {
      {"--effect", "16"},                 // the id of none
      {"--effect", "-1"},                 // no class
      {"--effect", "4294967307"},         // 11 once cut to 32 bits
      {"--effect", "eleven"},             // not a number
      {"--effect", "11.5"},               // not a whole number
      {"--effect"},                       // no value
      {"--effect", "11", "--for", "0"},   // nothing to play
      {"--effect", "11", "--for", "-3"},  // before the start
      {"--effect", "11", "--for", "1e9"},  // left running for years
      {"--for", "5"},                     // for what?
  };
  ExpectEachRefused(cases);
}

TEST(CommandLine, ListsEveryRegisteredEffectClassById) {
  const Parsed parsed = Parse({"--list-effects"});
  ASSERT_TRUE(parsed.ok);
  EXPECT_TRUE(parsed.options.listEffects);

  char* text = nullptr;
  size_t size = 0;
  std::FILE* out = open_memstream(&text, &size);
  ASSERT_NE(out, nullptr);
  PrintEffectClasses(out);
  std::fclose(out);
  const std::string list(text, size);
  std::free(text);
  const size_t loading = list.find(" 0  CLoading\n");
  const size_t voxels = list.find("10  CVoxelCubes\n");
  const size_t scroller = list.find("11  CScroller\n");
  ASSERT_NE(loading, std::string::npos) << list;
  ASSERT_NE(voxels, std::string::npos) << list;
  ASSERT_NE(scroller, std::string::npos) << list;
  EXPECT_LT(loading, voxels);
  EXPECT_LT(voxels, scroller);
  // Every id listed is one --effect takes.
  size_t lines = 0;
  for (size_t start = 0; start < list.size(); start = list.find('\n', start) + 1) {
    ++lines;
    const std::string id = std::to_string(std::stoi(list.substr(start, 2)));
    EXPECT_TRUE(Parse({"--effect", id.c_str()}).ok) << id;
  }
  EXPECT_GE(lines, 3u);
}

TEST(CommandLine, UsageListsTheOptions) {
  char* text = nullptr;
  size_t size = 0;
  std::FILE* out = open_memstream(&text, &size);
  ASSERT_NE(out, nullptr);
  PrintUsage(out);
  std::fclose(out);
  const std::string usage(text, size);
  std::free(text);
  EXPECT_EQ(usage.rfind("Usage: kelvane", 0), 0u) << usage;
  for (const char* option : {"--help", "--capture", "--frames", "--at", "--at-frame", "--size", "--aspect", "--fps",
                             "--effect", "--for", "--list-effects"}) {
    EXPECT_NE(usage.find(option), std::string::npos) << option;
  }
}

}  // namespace

namespace {

TEST(CommandLine, AStartTimeGoesWithEveryRunningMode) {
  struct Case {
    std::vector<const char*> arguments;
    double start;
  };
  const Case cases[] = {
      {{"--start", "57.5"}, 57.5},
      {{"--frames", "out", "--at", "58,60", "--start", "58"}, 58.0},
      {{"--capture", "x.mp4", "--start", "0"}, 0.0},
      {{"--effect", "11", "--for", "5", "--start", "4.5"}, 4.5},
      {{"--start", "151"}, 151.0},
  };
  for (const Case& c : cases) {
    const Parsed parsed = Parse(c.arguments);
    ASSERT_TRUE(parsed.ok) << parsed.error;
    ASSERT_TRUE(parsed.options.play.start.has_value());
    EXPECT_EQ(*parsed.options.play.start, c.start);
  }
  EXPECT_FALSE(Parse({}).options.play.start.has_value()) << "without it: from the beginning";
}

TEST(CommandLine, AStartPastTheEndOrAPictureBeforeTheStartIsRefused) {
  struct Case {
    std::vector<const char*> arguments;
    const char* said;
  };
  const Case cases[] = {
      // The timeline's last effect expires at 151 s.
      {{"--start", "151.5"}, "ends at 151"},
      {{"--effect", "11", "--for", "5", "--start", "6"}, "ends at 5"},
      {{"--effect", "11", "--start", "21"}, "ends at 20"},
      {{"--frames", "out", "--at", "70,57.9", "--start", "58"}, "'--at 57.9' lies before"},
      {{"--start", "-1"}, "--start -1"},
      {{"--start", "soon"}, "--start soon"},
  };
  for (const Case& c : cases) {
    const Parsed parsed = Parse(c.arguments);
    EXPECT_FALSE(parsed.ok) << c.said;
    EXPECT_NE(parsed.error.find(c.said), std::string::npos) << parsed.error;
  }
}

}  // namespace
