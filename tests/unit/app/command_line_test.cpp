/*
 * Feeds argument lists to the command-line parser and checks the options it fills in or the error
 * text it gives back. The tests reach the parser through Parse, which returns result, options and
 * error together, so each call starts from fresh objects. Refusals are checked in bulk, for a
 * false result with some message, or singly against part of the wording. Printing functions write
 * into a memory stream, and the captured text is compared or read back, in places through the
 * parser again, so that what the program lists and what it accepts stay in step. Some expected
 * values come from the program's own option, effect and timeline tables.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "core/effect_class.h"
#include "core/timeline.h"

namespace {

struct Parsed {
  bool ok;
  CommandLine options;
  std::string error;
};

// The program name goes in front because the parser is handed a count and an array as main gets
// them, so an empty list still gives a count of 1. The vector holds only pointers: a caller that
// builds a string for an argument must keep it alive during the call.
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
    // The joined text only names the failing case in the output. The checks are EXPECT, not
    // ASSERT, so one wrongly accepted command line does not hide the ones after it.
    for (const char* a : arguments) joined += std::string(a) + " ";
    EXPECT_FALSE(parsed.ok) << joined;
    EXPECT_FALSE(parsed.error.empty()) << joined;
  }
}

TEST(CommandLine, NoOptionsRunThePresentation) {
  const Parsed parsed = Parse({});
  ASSERT_TRUE(parsed.ok);
  // Parse sets help to true before the call, so false here shows that the parser clears what the
  // caller left in the options.
  EXPECT_FALSE(parsed.options.help);
}

TEST(CommandLine, HelpAndVersionAreFlags) {
  // "--he" is taken because a long option may be cut short as long as just one option begins that
  // way.
  for (const char* help : {"--help", "-h", "--he"}) {
    const Parsed parsed = Parse({help});
    ASSERT_TRUE(parsed.ok) << help;
    EXPECT_TRUE(parsed.options.help) << help;
  }
  const Parsed version = Parse({"--version"});
  ASSERT_TRUE(version.ok);
  EXPECT_TRUE(version.options.version);
  EXPECT_FALSE(version.options.help);
  EXPECT_TRUE(Parse({"--help", "--"}).ok) << "'--' ends the options";

  const Parsed valued = Parse({"--help=yes"});
  EXPECT_FALSE(valued.ok);
  EXPECT_EQ(valued.error, "option '--help' takes no value");
  const Parsed missing = Parse({"--start"});
  EXPECT_EQ(missing.error, "option '--start' needs a value (SECONDS)");
  // Cut down to "--f" the name could be --for, --fullscreen, --frames or --fps, so the parser must
  // refuse it and not pick one.
  const Parsed ambiguous = Parse({"--f", "3"});
  EXPECT_FALSE(ambiguous.ok);
  EXPECT_NE(ambiguous.error.find("'--f' is ambiguous"), std::string::npos) << ambiguous.error;
}

// Takes a plain function pointer, so a lambda passed here cannot capture anything.
std::string Printed(void (*print)(std::FILE*)) {
  char* text = nullptr;
  size_t size = 0;
  std::FILE* out = open_memstream(&text, &size);
  print(out);
  // Closing the stream flushes it and settles both text and size, so it has to come before the
  // string is built. The buffer outlives the stream and belongs to this function, which must free
  // it after copying.
  std::fclose(out);
  std::string printed(text, size);
  std::free(text);
  return printed;
}

TEST(CommandLine, VersionIsOneLine) {
  const std::string version = Printed([](std::FILE* out) { PrintVersion(out, "1.2.3 (v1.2-4-gabcdef0)"); });
  EXPECT_EQ(version, "kelvane 1.2.3 (v1.2-4-gabcdef0)\n");
}

// What an option changes, to tell that both spellings of it did the same.
std::string Summary(const CommandLine& o) {
  char text[512];
  const DisplayRequest& d = o.display;
  // Unset optionals print as a stand-out number, so that "not asked for" differs from a real
  // value: -1 for most, 99 for the samples, where 0 is a valid request and 65 is already refused.
  // Lists are shown by their length alone. A new option that takes a value needs its field in this
  // text, or the next test sees no change when it is given.
  std::snprintf(text, sizeof text,
                "h%d v%d l%d hl%d loop%d e%d for%g st%g cap'%s' fr'%s' tm'%s' at%zu af%zu %gx%g a%d fps%d | fs%d "
                "m%ux%u@%u a%d vs%d d%d aa%u/%u crf%d '%s' mp3%d | lt%d ov%d/%d ps%d sh'%s' | end%g na%d j%d jn%d/%zu ls%d",
                o.help, o.version, o.listEffects, o.headless, o.loop, static_cast<int>(o.play.effect),
                o.play.seconds, o.play.start.value_or(-1), o.capture.videoPath.c_str(),
                o.capture.framesFolder.c_str(), o.capture.timingsPath.c_str(), o.capture.atTimes.size(),
                o.capture.atFrames.size(), o.capture.display.width, o.capture.display.height,
                o.capture.display.aspectIndex, o.capture.fps, d.fullscreen.value_or(-1),
                d.mode ? d.mode->width : 0, d.mode ? d.mode->height : 0, d.mode ? d.mode->refreshRate : 0,
                d.aspectIndex.value_or(-1), d.vsync.value_or(-1), d.display.value_or(-1), d.samples.value_or(99),
                o.capture.display.samples, o.capture.encoding.crf, o.capture.encoding.speed.c_str(),
                o.capture.encoding.keepMp3, o.listTimeline, o.live.overlay, o.capture.overlay, o.live.paused,
                o.live.shotsFolder.c_str(), o.capture.end.value_or(-1), o.capture.noAudio, o.capture.jobs,
                o.capture.join, o.capture.joinParts.size(), o.listSegments);
  return text;
}

// Every option the help lists, with a value it takes and what it needs
// beside it. An option missing here fails the test: add its row.
TEST(CommandLine, EveryOptionIsTakenAsOptEqualsValueAndAsOptValue) {
  struct Row {
    const char* name;
    const char* value;  // null for a flag
    // Arguments the option cannot do without, such as "--effect 11" for --for, which is refused
    // alone.
    std::vector<const char*> beside;
  };
  const Row rows[] = {
      {"--effect", "11", {}},
      {"--for", "5", {"--effect", "11"}},
      {"--start", "10", {}},
      {"--antialias", "4", {}},
      {"--fullscreen", nullptr, {}},
      {"--windowed", nullptr, {}},
      {"--mode", "1280x720@75", {}},
      {"--aspect", "4:3", {}},
      {"--vsync", nullptr, {}},
      {"--no-vsync", nullptr, {}},
      {"--display", "1", {}},
      {"--loop", nullptr, {}},
      {"--capture", "a.mp4", {}},
      {"--preset", "1080p60", {"--capture", "a.mp4"}},
      {"--keep-mp3", nullptr, {"--capture", "a.mp4"}},
      {"--frames", "shots", {"--at", "1"}},
      {"--at", "1,2", {"--frames", "shots"}},
      {"--at-frame", "0,4", {"--frames", "shots"}},
      {"--timings", "t.tsv", {}},
      {"--size", "640x360", {"--capture", "a.mp4"}},
      {"--fps", "30", {"--capture", "a.mp4"}},
      {"--end", "10", {"--capture", "a.mp4"}},
      {"--no-audio", nullptr, {"--capture", "a.mp4"}},
      {"--jobs", "3", {"--capture", "a.mp4"}},
      {"--join", nullptr, {"--capture", "a.mp4", "part.mp4"}},
      {"--list-segments", nullptr, {}},
      {"--list-effects", nullptr, {}},
      {"--overlay", nullptr, {}},
      {"--paused", nullptr, {}},
      {"--shots", "shots", {}},
      {"--list-timeline", nullptr, {}},
      {"--help", nullptr, {}},
      {"--version", nullptr, {}},
  };
  const std::string none = Summary(Parse({}).options);
  for (const OptionName& option : ListOptions()) {
    SCOPED_TRACE(option.name);
    const Row* row = nullptr;
    for (const Row& r : rows) {
      if (std::string(r.name) == option.name) row = &r;
    }
    // The row is dereferenced from here on, so a missing one has to end the test and not merely be
    // reported.
    ASSERT_NE(row, nullptr) << "no row for this option";
    // The program's list marks a flag by a null value name, the table by a null value. They must
    // agree, because the steps below choose by the table's side which spellings to try.
    ASSERT_EQ(row->value == nullptr, option.valueName == nullptr);
    std::vector<const char*> separate = row->beside;
    separate.push_back(row->name);
    if (row->value) separate.push_back(row->value);
    const Parsed apart = Parse(separate);
    ASSERT_TRUE(apart.ok) << apart.error;
    // A flag has just the one spelling, since "=value" after it is an error, so there is nothing
    // to compare it with.
    if (!row->value) continue;
    std::vector<const char*> joined = row->beside;
    // This string needs a name of its own: the argument list keeps a pointer into it until the
    // parse is over.
    const std::string equals = std::string(row->name) + "=" + row->value;
    joined.push_back(equals.c_str());
    const Parsed together = Parse(joined);
    ASSERT_TRUE(together.ok) << together.error;
    EXPECT_EQ(Summary(together.options), Summary(apart.options));
    // The two spellings could agree by both ignoring the value, so the result is also compared
    // with the neighbours alone. Those may be refused, as "--at 1" is without a folder, which is
    // why their options are read without looking at ok.
    EXPECT_NE(Summary(together.options), Summary(Parse(row->beside).options)) << "the value was not taken";
  }
}

TEST(CommandLine, DisplayOptionsAskForARunWithoutTheDialog) {
  const Parsed party = Parse({"--fullscreen", "--mode", "1920x1080@60", "--vsync", "--display=1", "--loop"});
  ASSERT_TRUE(party.ok) << party.error;
  const DisplayRequest& request = party.options.display;
  EXPECT_TRUE(request.Given());
  EXPECT_EQ(request.fullscreen, true);
  ASSERT_TRUE(request.mode.has_value());
  EXPECT_EQ(request.mode->width, 1920u);
  EXPECT_EQ(request.mode->height, 1080u);
  EXPECT_EQ(request.mode->refreshRate, 60u);
  EXPECT_EQ(request.vsync, true);
  EXPECT_EQ(request.display, 1);
  EXPECT_TRUE(party.options.loop);
  EXPECT_FALSE(party.options.headless);

  EXPECT_FALSE(Parse({}).options.display.Given());
  EXPECT_FALSE(Parse({"--loop"}).options.display.Given()) << "looping alone still asks";
  // A rate of 0 stands for no rate asked for. It cannot be typed in by mistake, because
  // "1280x720@0" is refused as malformed.
  EXPECT_EQ(Parse({"--mode", "800x600"}).options.display.mode->refreshRate, 0u) << "none given";
  EXPECT_EQ(Parse({"--fullscreen", "--windowed"}).options.display.fullscreen, false) << "the last one counts";
  // The parser turns the ratio into an index, 0 for 4:3 and 2 for 16:10, and refuses a ratio it
  // has no index for, such as 21:9.
  EXPECT_EQ(Parse({"--aspect", "16:10"}).options.display.aspectIndex, 2);
  EXPECT_EQ(Parse({"--capture", "a.mp4", "--aspect", "4:3"}).options.capture.display.aspectIndex, 0)
      << "also a capture's";
}

// Every running mode takes it; given alone it leaves the dialog to preselect it.
TEST(CommandLine, AntialiasingGoesWithEveryRunningMode) {
  const Parsed display = Parse({"--antialias", "4"});
  ASSERT_TRUE(display.ok) << display.error;
  EXPECT_EQ(display.options.display.samples, 4u);
  EXPECT_FALSE(display.options.display.Given()) << "the dialog still asks";
  const Parsed capture = Parse({"--capture", "a.mp4", "--antialias=8"});
  ASSERT_TRUE(capture.ok) << capture.error;
  EXPECT_EQ(capture.options.capture.display.samples, 8u);
  // On a display the sample count is optional, so an explicit 0 is a request of its own and
  // differs from saying nothing. A capture holds a plain number, where 0 is simply the default.
  EXPECT_EQ(Parse({"--fullscreen", "--antialias", "0"}).options.display.samples, 0u) << "off";
  EXPECT_EQ(Parse({}).options.capture.display.samples, 0u) << "off by default";
  ExpectEachRefused({{"--antialias", "four"}, {"--antialias", "-2"}, {"--antialias", "65"}, {"--antialias", "4x"}});
}

TEST(CommandLine, RejectsMalformedDisplayOptionsOrOnesWithoutADisplay) {
  // Three kinds of refusal: a mode that is incomplete, too small or followed by junk, a display
  // number that is negative, not a number or too large, and a display option beside a headless
  // run. The last kind covers --capture, --frames and --timings, each of which makes the run
  // headless.
  const std::vector<std::vector<const char*>> cases = {
      {"--mode", "1280"},           {"--mode", "1280x720@"},     {"--mode", "1280x720@0"},
      {"--mode", "1280x720@60Hz"},  {"--mode", "8x8"},           {"--mode", "1280x720x2"},
      {"--display", "-1"},          {"--display", "one"},        {"--display", "64"},
      {"--fullscreen", "--capture", "a.mp4"}, {"--frames", "out", "--at", "1", "--loop"},
      {"--timings", "t.tsv", "--display", "0"},
  };
  ExpectEachRefused(cases);
  EXPECT_EQ(Parse({"--capture", "a.mp4", "--vsync"}).error,
            "'--vsync' goes with a run on a display, not with '--capture', '--frames' or '--timings'");
}

TEST(CommandLine, RejectsWhatItDoesNotKnowAndNamesIt) {
  // The argument at fault stands last in each row, because the check below looks for that one in
  // quotes. The empty argument must therefore show up as ''. After "--" even "--help" is no longer
  // an option but a plain argument, and those are taken only with --join.
  const std::vector<std::vector<const char*>> cases = {
      {"--helpme"}, {"-x"}, {"--help", "extra"}, {"--HELP"}, {""}, {"--", "--help"}, {"--start", "3", "--", "4"},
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

  // Times and frame numbers may be asked for in one run and are kept in separate lists, in the
  // order given. An item may be 0, the very beginning, but not negative.
  const Parsed frames = Parse({"--frames", "shots", "--at", "0,12.5,30", "--at-frame", "0,81"});
  ASSERT_TRUE(frames.ok) << frames.error;
  EXPECT_EQ(frames.options.capture.framesFolder, "shots");
  EXPECT_EQ(frames.options.capture.atTimes, (std::vector<double>{0.0, 12.5, 30.0}));
  EXPECT_EQ(frames.options.capture.atFrames, (std::vector<long>{0, 81}));
  EXPECT_EQ(frames.options.capture.display.width, 1280.0f) << "the default size";
  EXPECT_EQ(frames.options.capture.fps, 60);
}

// A preset fills in the options it stands for; one given as well wins
// wherever it stands.
TEST(CommandLine, APresetGivesItsSettingsAndAGivenOptionOverridesThem) {
  struct Case {
    std::vector<const char*> arguments;
    float width, height;
    int fps;
    uint32_t samples;
    int crf;
    const char* speed;
  };
  // The rows show that a preset cannot just be applied where it stands. "--size 1280x720" before
  // 1080p60 keeps its size and takes only the 4 samples, crf 17 and speed from the preset. With
  // 720p followed by 2160p60 the later preset decides, giving 3840 x 2160, while the "--fps 24"
  // ahead of both still holds.
  const Case cases[] = {
      {{"--capture", "a.mp4", "--preset", "1080p60"}, 1920, 1080, 60, 4, 17, "medium"},
      {{"--preset", "2160p60", "--capture", "a.mp4"}, 3840, 2160, 60, 4, 17, "medium"},
      {{"--capture", "a.mp4", "--preset=720p"}, 1280, 720, 60, 0, 20, "superfast"},
      {{"--size", "1280x720", "--capture", "a.mp4", "--preset", "1080p60"}, 1280, 720, 60, 4, 17, "medium"},
      {{"--capture", "a.mp4", "--preset", "1080p60", "--antialias", "0", "--fps", "30"}, 1920, 1080, 30, 0, 17,
       "medium"},
      {{"--fps", "24", "--preset", "720p", "--preset", "2160p60", "--capture", "a.mp4"}, 3840, 2160, 24, 4, 17,
       "medium"},
      {{"--frames", "shots", "--at", "1", "--preset", "2160p60"}, 3840, 2160, 60, 4, 17, "medium"},
  };
  for (const Case& c : cases) {
    std::string joined;
    for (const char* a : c.arguments) joined += std::string(a) + " ";
    SCOPED_TRACE(joined);
    const Parsed parsed = Parse(c.arguments);
    ASSERT_TRUE(parsed.ok) << parsed.error;
    const CaptureOptions& capture = parsed.options.capture;
    EXPECT_EQ(capture.display.width, c.width);
    EXPECT_EQ(capture.display.height, c.height);
    EXPECT_EQ(capture.fps, c.fps);
    EXPECT_EQ(capture.display.samples, c.samples);
    EXPECT_EQ(capture.encoding.crf, c.crf);
    EXPECT_EQ(capture.encoding.speed, c.speed);
    EXPECT_FALSE(capture.encoding.keepMp3);
  }
  // Without a preset the encoder gets crf 18, a value neither 720p (20) nor the larger presets
  // (17) give, so the default cannot be mistaken for one of theirs.
  const CaptureOptions plain = Parse({"--capture", "a.mp4"}).options.capture;
  EXPECT_EQ(plain.encoding.crf, 18) << "without a preset";
  EXPECT_EQ(plain.display.samples, 0u);
  EXPECT_TRUE(Parse({"--capture", "a.mp4", "--keep-mp3"}).options.capture.encoding.keepMp3);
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
      {"--preset", "1080p60"},                         // no headless run
      {"--capture", "a.mp4", "--preset", "480p"},      // no such preset
      {"--keep-mp3"},                                  // no video
      {"--frames", "shots", "--at", "1", "--keep-mp3"},  // no video
  };
  ExpectEachRefused(cases);
}

// The built-in timeline tells where the presentation ends, and --for where
// an effect played alone ends, so a time past it is refused before any
// rendering. The last frames may come a frame or two after the end, so
// those are left to the run.
TEST(CommandLine, TimesPastTheEndOfTheTimelineAreRefused) {
  // Read from the table and not written out, so the cases move along when the timeline gets longer
  // or shorter.
  const double end = TimelineEnd();
  struct Case {
    double time;
    bool ok;
  };
  // At the 10 frames a second used here a frame lasts 0.1 s. One frame past the end is still
  // accepted and three frames past it are refused, which brackets the allowance left for the last
  // frames.
  const Case cases[] = {{0, true}, {end, true}, {end + 0.1, true}, {end + 0.3, false}, {1000, false}};
  for (const Case& c : cases) {
    char at[32];
    // The valid 1 in front makes sure that each item of the list is checked and that the message
    // names the item at fault, not the whole list.
    std::snprintf(at, sizeof at, "1,%g", c.time);
    const Parsed parsed = Parse({"--frames", "shots", "--at", at, "--fps", "10"});
    EXPECT_EQ(parsed.ok, c.ok) << at;
    if (c.ok) continue;
    char expected[128];
    // The time is written with the same %g as on the command line above, so both texts round alike
    // and the messages can be compared exactly.
    std::snprintf(expected, sizeof expected, "'--at %g': past the end of the presentation, which ends at %g s", c.time,
                  end);
    EXPECT_EQ(parsed.error, expected);
  }

  // With an effect played alone the limit is its own 2.5 s and no longer the timeline's end, so 1
  // passes and 3 is refused. A time exactly on the limit, as in the last check, is still taken.
  const Parsed alone = Parse({"--frames", "shots", "--effect", "11", "--for", "2.5", "--at", "1,3", "--fps", "10"});
  EXPECT_FALSE(alone.ok) << "an effect played alone ends the run after its seconds";
  EXPECT_EQ(alone.error, "'--at 3': past the end of the run, which plays the effect for 2.5 s");
  EXPECT_TRUE(Parse({"--frames", "shots", "--effect", "11", "--for", "2.5", "--at", "1,2.5"}).ok);
}

TEST(CommandLine, AnEffectPlaysAloneInEveryRunningMode) {
  const Parsed alone = Parse({"--effect", "11"});
  ASSERT_TRUE(alone.ok) << alone.error;
  EXPECT_EQ(alone.options.play.effect, EffectClassId::Scroller);
  // Without --for an effect plays 20 seconds. The start test further down counts on this when it
  // expects a start at 21 to be refused.
  EXPECT_EQ(alone.options.play.seconds, 20.0f) << "the default";
  EXPECT_FALSE(alone.options.headless);

  const Parsed frames = Parse({"--frames", "out", "--effect", "10", "--for", "2.5", "--at", "1,2"});
  ASSERT_TRUE(frames.ok) << frames.error;
  EXPECT_EQ(frames.options.play.effect, EffectClassId::VoxelCubes);
  EXPECT_EQ(frames.options.play.seconds, 2.5f);
  EXPECT_TRUE(frames.options.headless);

  // Id 0 is a real class, so zero cannot mean that no effect was chosen. The separate value None
  // does that, and the last check here expects it when --effect is absent.
  const Parsed capture = Parse({"--effect", "0", "--capture", "loading.mp4"});
  ASSERT_TRUE(capture.ok) << capture.error;
  EXPECT_EQ(capture.options.play.effect, EffectClassId::Loading);

  const Parsed whole = Parse({"--frames", "out", "--at", "3"});
  EXPECT_EQ(whole.options.play.effect, EffectClassId::None) << "without --effect: the presentation";
}

TEST(CommandLine, RejectsIdsWithoutAClassAndSecondsWithoutAnEffect) {
  // An id has to be checked for its range before it is narrowed: 4294967307 is 2^32 + 11 and would
  // otherwise start the Scroller. Seconds have bounds on both sides, more than 0 and well below
  // 1e9.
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
  // Ids are right-aligned in two columns with two spaces before the name. The newline is part of
  // the search so that a longer name beginning the same way does not match.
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
  // Each step moves to the character after the next newline. The newline that closes the list
  // takes start to list.size(), which ends the loop.
  for (size_t start = 0; start < list.size(); start = list.find('\n', start) + 1) {
    ++lines;
    // The id is the first two characters of the line. Going through a number drops the padding, so
    // " 0" reaches the parser as "0".
    const std::string id = std::to_string(std::stoi(list.substr(start, 2)));
    EXPECT_TRUE(Parse({"--effect", id.c_str()}).ok) << id;
  }
  EXPECT_GE(lines, 3u);
}

// One line a row, in the table's order, each giving back the row it lists.
TEST(CommandLine, ListsTheTimelineOneRowALine) {
  const Parsed parsed = Parse({"--list-timeline"});
  ASSERT_TRUE(parsed.ok);
  EXPECT_TRUE(parsed.options.listTimeline);
  std::istringstream lines(Printed(PrintTimeline));
  int32_t row = 0;
  for (std::string line; std::getline(lines, line); ++row) {
    // Stops before the table is read past its end if more lines were printed than there are rows.
    // Too few lines show up in the count after the loop.
    ASSERT_LT(row, TimelineRowCount) << line;
    SCOPED_TRACE(line);
    int number = -1, id = -1;
    double start = -1, duration = -1;
    char name[64] = "";
    // The width of 63 leaves room in name for the closing zero. Requiring all 5 fields rejects a
    // line that lacks a column or has text where a number belongs.
    ASSERT_EQ(std::sscanf(line.c_str(), "%d %lf %lf %d %63s", &number, &start, &duration, &id, name), 5);
    const TimelineEntry& entry = Timeline[row];
    EXPECT_EQ(number, row);
    // Half a thousandth is the most that a time rounded to three decimals can be off.
    EXPECT_NEAR(start, entry.start, 0.0005);
    EXPECT_NEAR(duration, entry.duration, 0.0005);
    EXPECT_EQ(id, static_cast<int>(entry.id));
    EXPECT_EQ(name, EffectClassName(entry.id));
    EXPECT_EQ(name[0], 'C') << "every row starts a registered class";
  }
  EXPECT_EQ(row, TimelineRowCount);
}

// The working options: the overlay goes with every mode, into the pictures
// of a headless run; holding still and screenshots need a display.
TEST(CommandLine, WorkingOptionsGoWhereTheyMeanSomething) {
  const Parsed shown = Parse({"--effect", "6", "--overlay", "--paused", "--shots", "out"});
  ASSERT_TRUE(shown.ok) << shown.error;
  EXPECT_TRUE(shown.options.live.overlay);
  EXPECT_TRUE(shown.options.live.paused);
  EXPECT_EQ(shown.options.live.shotsFolder, "out");
  EXPECT_FALSE(shown.options.display.Given()) << "the dialog still asks";
  EXPECT_EQ(Parse({}).options.live.shotsFolder, ".") << "the current folder";
  // The same option ends up in different places: live.overlay for a run on a display, checked
  // above, and capture.overlay for a headless one.
  const Parsed drawnIn = Parse({"--frames", "out", "--at", "5", "--overlay"});
  ASSERT_TRUE(drawnIn.ok) << drawnIn.error;
  EXPECT_TRUE(drawnIn.options.capture.overlay);
  EXPECT_FALSE(Parse({"--capture", "a.mp4"}).options.capture.overlay) << "never in captures unless asked";
  ExpectEachRefused({{"--paused", "--capture", "a.mp4"}, {"--frames", "out", "--at", "5", "--shots", "d"},
                     {"--shots", ""}, {"--shots"}});
}

TEST(CommandLine, UsageListsEveryOptionWithinEightyColumns) {
  const std::string usage = Printed(PrintUsage);
  // Searching backwards from position 0 can only match at the very start, so this checks what the
  // text begins with.
  EXPECT_EQ(usage.rfind("Usage: kelvane", 0), 0u) << usage;
  for (const OptionName& option : ListOptions()) {
    const std::string shown = std::string(option.name) + (option.valueName ? std::string("=") + option.valueName : "");
    // The spaces on both sides make the match a whole word, so an option is not counted as listed
    // because a longer one begins with its name. The help must therefore put a space after each
    // option, even one that ends its line.
    EXPECT_NE(usage.find(" " + shown + " "), std::string::npos) << shown;
  }
  for (const char* topic : {"-h, --help", "KELVANE_DATA", "Escape", "Space", "Exit status", "OpenGL 3.3"}) {
    EXPECT_NE(usage.find(topic), std::string::npos) << topic;
  }
  std::istringstream lines(usage);
  // The size counts bytes, so a character outside ASCII would use up more than one of the 80.
  for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 80u) << line;
}

}  // namespace

namespace {

TEST(CommandLine, AStartTimeGoesWithEveryRunningMode) {
  struct Case {
    std::vector<const char*> arguments;
    double start;
  };
  // The bounds themselves are valid starts: 0 comes back as a value that was set, not as an absent
  // one, and 151 is the very end of the timeline. With "--for 5" a start at 4.5 still leaves half
  // a second to play.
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
    // A part of the message that names the limit or the argument at fault, so the rest of the
    // wording can change without breaking the test.
    const char* said;
  };
  // The end depends on what is played: 151 s for the timeline, 5 s with "--for 5" and the default
  // 20 s for an effect without it. In "70,57.9" only the second time lies before the start at 58,
  // and the message must pick that one out.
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

// Segments: an end after the start, with nothing asked for at or after it;
// several processes and joins for a video alone.
TEST(CommandLine, SegmentOptionsThatCannotGoTogetherAreRefused) {
  struct Case {
    std::vector<const char*> arguments;
    const char* said;
  };
  // The end itself is not part of the segment: with "--end 30" a picture at 30 is refused, and
  // equal start and end would leave nothing to render. Frame numbers are turned into times by the
  // frame rate, so frame 5000 at 10 a second is 500 s, far beyond 30. The last row shows that a
  // bare file name is an error unless --join is there to take it.
  const Case cases[] = {
      {{"--capture", "a.mp4", "--start", "20", "--end", "20"}, "'--end 20' lies at or before '--start 20'"},
      {{"--capture", "a.mp4", "--end", "0"}, "--end 0"},
      {{"--frames", "out", "--at", "5,30", "--end", "30"}, "'--at 30' lies at or after '--end 30'"},
      {{"--frames", "out", "--at-frame", "5000", "--end", "30", "--fps", "10"}, "'--at-frame 5000' lies at or after"},
      {{"--end", "30"}, "'--end' goes with"},
      {{"--frames", "out", "--at", "5", "--jobs", "2"}, "'--jobs' goes with '--capture' alone"},
      {{"--timings", "t.tsv", "--jobs", "4"}, "'--jobs' goes with '--capture' alone"},
      {{"--capture", "a.mp4", "--jobs", "0"}, "--jobs 0"},
      {{"--no-audio"}, "'--no-audio' goes with '--capture FILE'"},
      {{"--capture", "a.mp4", "--join"}, "'--join' needs the segment videos"},
      {{"--capture", "a.mp4", "--join", "--jobs", "2", "p.mp4"}, "'--join' goes with '--capture FILE' alone"},
      {{"--capture", "a.mp4", "p.mp4"}, "unexpected argument 'p.mp4'"},
  };
  for (const Case& c : cases) {
    const Parsed parsed = Parse(c.arguments);
    EXPECT_FALSE(parsed.ok) << c.said;
    EXPECT_NE(parsed.error.find(c.said), std::string::npos) << parsed.error;
  }
}

// The segments are run with the command line as given, but for --jobs in
// each of its spellings; --join takes the files after the options, those
// after "--" too.
TEST(CommandLine, SegmentsGetTheCommandLineButItsJobsAndAJoinItsFiles) {
  // Both forms of --jobs are given because they take up different numbers of arguments: "--jobs 4"
  // has to vanish with its value, "--jobs=3" as a single word. The later one sets the count. If
  // either were passed on, a segment would be told to split itself again.
  const Parsed segmented =
      Parse({"--capture", "a b.mp4", "--jobs", "4", "--size=640x360", "--jobs=3", "--effect", "6", "--no-audio"});
  ASSERT_TRUE(segmented.ok) << segmented.error;
  // The program name is not in the list, the order is kept, and "a b.mp4" stays one item without
  // any quoting.
  EXPECT_EQ(segmented.options.capture.forwarded,
            (std::vector<std::string>{"--capture", "a b.mp4", "--size=640x360", "--effect", "6", "--no-audio"}));
  EXPECT_EQ(segmented.options.capture.jobs, 3);
  // Options are still recognised between the files, so "--fps 30" is not taken for two parts. The
  // second file begins with a dash and can only be given after "--".
  const Parsed joined = Parse({"--capture", "a.mp4", "--join", "p0.mp4", "--fps", "30", "--", "-p1.mp4"});
  ASSERT_TRUE(joined.ok) << joined.error;
  EXPECT_EQ(joined.options.capture.joinParts, (std::vector<std::string>{"p0.mp4", "-p1.mp4"}));
}

}  // namespace
