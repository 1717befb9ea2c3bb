/*
 * Checks the argument list built for the program's next run, mostly by parsing it again with
 * ParseCommandLine, so that writer and parser have to agree. Next turns plain strings into the
 * argv form ArgumentsOfNextRun reads and passes on the dialog's choices, or null when there are
 * none.
 */
#include "app/process_restart.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/command_line.h"

namespace {

// Takes argv by value because the pointers have to be to writable strings that live through the
// call.
std::vector<std::string> Next(std::vector<std::string> argv, const DisplaySettings* dialog,
                              std::optional<double> start) {
  std::vector<char*> pointers;
  for (std::string& argument : argv) pointers.push_back(argument.data());
  // No count is passed along, so the null pointer marks the end of the list.
  pointers.push_back(nullptr);
  return ArgumentsOfNextRun(pointers.data(), dialog, start);
}

// The next run reads back what this one was given, and the start asked for
// wins over one given before, to the last bit of the second.
TEST(ProcessRestart, TheNextRunParsesToTheStartAskedFor) {
  struct Case {
    const char* what;
    std::vector<std::string> argv;
    std::optional<double> start;
    std::optional<double> parsedStart;
  };
  // The starts are picked to catch rounding: 0.1 + 0.2 is 0.30000000000000004 as a double, and
  // fewer digits would parse to another number. In the last case the start has to go before "--",
  // since behind it nothing is read as an option.
  const Case cases[] = {
      {"again as it was", {"kelvane", "--effect=6", "--start", "3"}, std::nullopt, 3.0},
      {"a start replaces the one given", {"kelvane", "--effect=6", "--start", "3"}, 17.1, 17.1},
      {"a start where none was given", {"kelvane", "--windowed"}, 0.1 + 0.2, 0.1 + 0.2},
      {"before the end of the options", {"kelvane", "--paused", "--"}, 12.25, 12.25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<std::string> next = Next(c.argv, nullptr, c.start);
    EXPECT_EQ(next.front(), "kelvane");
    std::vector<const char*> pointers;
    for (const std::string& argument : next) pointers.push_back(argument.c_str());
    CommandLine options;
    std::string error;
    ASSERT_TRUE(ParseCommandLine(static_cast<int>(pointers.size()), pointers.data(), options, error)) << error;
    EXPECT_EQ(options.play.start, c.parsedStart);
  }
}

TEST(ProcessRestart, TheDialogsChoicesComeFirstSoItIsNotAskedAgain) {
  DisplaySettings chosen;
  chosen.windowed = true;
  chosen.width = 800;
  chosen.height = 600;
  const std::vector<std::string> next = Next({"kelvane", "--effect=6"}, &chosen, 4.0);
  ASSERT_GE(next.size(), 4u);
  EXPECT_EQ(next[1], "--windowed");
  // Only the beginning is compared, so the refresh rate after the @ is left open.
  EXPECT_EQ(next[2].rfind("--mode=800x600@", 0), 0u) << next[2];
  // Exactly one argument may follow those given to this run.
  EXPECT_EQ(next[next.size() - 2], "--effect=6");
  std::vector<const char*> pointers;
  for (const std::string& argument : next) pointers.push_back(argument.c_str());
  CommandLine options;
  std::string error;
  ASSERT_TRUE(ParseCommandLine(static_cast<int>(pointers.size()), pointers.data(), options, error)) << error;
  EXPECT_TRUE(options.display.Given());
}

}  // namespace
