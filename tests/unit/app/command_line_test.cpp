#include "app/command_line.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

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
  EXPECT_NE(usage.find("--help"), std::string::npos) << usage;
}

}  // namespace
