/*
 * Runs the program on data folders that hold one damaged asset, and on a folder that does not
 * exist, and checks that it still exits with 0, reports the trouble on one line and writes one
 * frame. For each table row the whole asset is read, spoilt in memory by Damaged, written into a
 * new folder and given to the program through KELVANE_DATA. The error text is then matched against
 * the row's pattern, and LinesNaming counts the lines that mention the file.
 */
#include <gtest/gtest.h>

#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/app/program_run.h"

using program_run::Outcome;
using program_run::RunKelvane;
using program_run::TempFolder;

namespace {

enum class Damage { CutInHalf, RandomBytes, Empty };

const char* Name(Damage damage) {
  switch (damage) {
    case Damage::CutInHalf: return "cut in half";
    case Damage::RandomBytes: return "random bytes";
    case Damage::Empty: return "empty";
  }
  return "";
}

std::vector<char> Damaged(std::vector<char> bytes, Damage damage) {
  switch (damage) {
    case Damage::CutInHalf: bytes.resize(bytes.size() / 2); break;
    case Damage::RandomBytes: {
      // The fixed seed makes the same bytes on every run, so a failure can be repeated. The length
      // stays that of the original.
      std::mt19937 random(20081219);
      for (char& byte : bytes) byte = static_cast<char>(random() & 0xFF);
      break;
    }
    case Damage::Empty: bytes.clear(); break;
  }
  return bytes;
}

// Counts lines, not mentions: a line that holds the name twice adds one.
size_t LinesNaming(const std::string& errors, const std::string& file) {
  std::istringstream lines(errors);
  size_t count = 0;
  for (std::string line; std::getline(lines, line);) count += line.find(file) != std::string::npos;
  return count;
}

// One asset of each kind damaged in each way, in a data folder that holds
// only it: the run completes, says once which asset is damaged and why,
// and writes its frame. The mesh is the first asset loaded and the 2D
// program and the loading bar are made before the first frame, so a frame
// of the loading screen shows their damage; the soundtrack opens when
// loading is over.
TEST(DamagedAssets, TheRunGoesOnNamesTheAssetAndWritesItsFrames) {
  struct Case {
    const char* file;
    Damage damage;
    const char* message;  // a regular expression, after "kelvane: "
    // Rows that leave this out ask for frame 2; the soundtrack rows ask for time 0 instead.
    const char* frame = "--at-frame 2";
  };
  const Case cases[] = {
      {"item_kelvane.x", Damage::CutInHalf, R"(cannot load Data\\item_kelvane\.x: malformed or cut-off contents)"},
      {"item_kelvane.x", Damage::RandomBytes, R"(cannot load Data\\item_kelvane\.x: not an X file .+)"},
      {"item_kelvane.x", Damage::Empty, R"(cannot load Data\\item_kelvane\.x: empty file)"},
      {"loaderbar.png", Damage::CutInHalf, R"(cannot load Data\\loaderbar\.png: not a readable PNG \(.+\))"},
      {"loaderbar.png", Damage::RandomBytes, R"(cannot load Data\\loaderbar\.png: not a readable PNG \(.+\))"},
      {"loaderbar.png", Damage::Empty, R"(cannot load Data\\loaderbar\.png: empty file)"},
      {"2d.fx", Damage::CutInHalf, R"(Data\\2d\.fx:\d+: .+)"},
      {"2d.fx", Damage::RandomBytes, R"(Data\\2d\.fx:\d+: .+)"},
      {"2d.fx", Damage::Empty, R"(Data\\2d\.fx:1: no technique)"},
      {"soundtrack.mp3", Damage::CutInHalf,
       R"(the soundtrack soundtrack\.mp3 is damaged: cut off: 79\.\d s of the 158\.\d s it announces.*)", "--at 0"},
      {"soundtrack.mp3", Damage::RandomBytes, R"(cannot play the soundtrack soundtrack\.mp3: no MPEG audio in it.*)", "--at 0"},
      {"soundtrack.mp3", Damage::Empty, R"(cannot play the soundtrack soundtrack\.mp3: empty file.*)", "--at 0"},
  };
  for (const Case& c : cases) {
    const std::string what = std::string(c.file) + ", " + Name(c.damage);
    const std::vector<char> whole = program_run::ReadDataFile(c.file);
    // An empty original would turn all three kinds of damage into the same empty file, and the row
    // would prove nothing.
    ASSERT_FALSE(whole.empty()) << what;
    TempFolder data("damaged");
    // Kept apart from the data folder, so that the count of files below sees only what the run
    // wrote.
    TempFolder frames("frames");
    program_run::WriteFile(data.Path() + "/" + c.file, Damaged(whole, c.damage));
    const Outcome outcome = RunKelvane("KELVANE_DATA='" + data.Path() + "'",
                                "--frames '" + frames.Path() + "' " + c.frame + " --size 64x36 --fps 10");
    EXPECT_EQ(outcome.exitCode, 0) << what << "\n" << outcome.errors;
    // The pattern must fill a whole line: it starts at the text's start or after a newline and
    // ends at one, and a dot does not match a newline.
    EXPECT_TRUE(std::regex_search(outcome.errors, std::regex(std::string("(^|\n)kelvane: ") + c.message + "\n")))
        << what << "\n" << outcome.errors;
    EXPECT_EQ(LinesNaming(outcome.errors, c.file), 1u) << what << ": named once\n" << outcome.errors;
    EXPECT_EQ(frames.Files().size(), 1u) << what;
  }
}

TEST(DamagedAssets, AMissingDataFolderIsReportedAndEmbeddedServe) {
  TempFolder frames("frames");
  const Outcome outcome =
      RunKelvane("KELVANE_DATA=/nonexistent/data", "--frames '" + frames.Path() + "' --at-frame 2 --size 64x36 --fps 10");
  EXPECT_EQ(outcome.exitCode, 0) << outcome.errors;
  EXPECT_NE(outcome.errors.find("kelvane: KELVANE_DATA=/nonexistent/data: No such file or directory; the embedded "
                                "assets are used\n"),
            std::string::npos)
      << outcome.errors;
  EXPECT_EQ(LinesNaming(outcome.errors, "KELVANE_DATA"), 1u) << "said once";
  EXPECT_EQ(frames.Files().size(), 1u);
}

}  // namespace
