/*
 * Changes files in a temporary folder and compares the events a FolderWatch hands back with the
 * expected file names and kinds of change. Each case makes its change first and polls afterwards
 * on the same thread, so no waiting is involved. Poll empties what it returns, which lets one
 * watch serve a whole series of changes. A watch that could not be set up is checked through
 * Watching, Problem and an empty Poll.
 */
#include "platform/os/folder_watch.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/app/program_run.h"

using os::FolderChange;
using os::FolderEvent;
using os::FolderWatch;

namespace {

// The temporary stream is destroyed at the end of the statement, so the text is flushed and the
// file closed before Write returns. A poll made right after it can count on the change being
// there.
void Write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

struct Expected {
  std::string file;
  FolderChange change;
};

void ExpectEvents(const std::vector<FolderEvent>& events, const std::vector<Expected>& expected,
                  const std::string& what) {
  // The sizes must match before the loop indexes events by the expected count; ASSERT leaves this
  // helper when they differ.
  ASSERT_EQ(events.size(), expected.size()) << what;
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(events[i].file, expected[i].file) << what << ", event " << i;
    EXPECT_EQ(events[i].change, expected[i].change) << what << ", event " << i;
  }
}

// The ways editors save, and what else happens in the folder: each change
// is queued by the kernel before the call that makes it returns, so the
// next poll sees it, and only it.
TEST(FolderWatch, ReportsWritesRenamesAndRemovalsOfItsFiles) {
  struct Case {
    const char* name;
    void (*change)(const std::string& folder);
    std::vector<Expected> expected;
  };
  // The cases share one folder and build on each other: a.png is gone after "deleted", and the
  // last case writes into the sub folder made by the one before it.
  const Case cases[] = {
      {"written in place",
       [](const std::string& folder) { Write(folder + "/a.png", "new"); },
       {{"a.png", FolderChange::Written}}},
      {"renamed over",
       [](const std::string& folder) {
         Write(folder + "/.a.png.swp", "new");
         // One rename inside the folder gives two events, Removed for the old name and then
         // MovedIn for the new one. The a.png it replaces gets no Removed of its own.
         std::filesystem::rename(folder + "/.a.png.swp", folder + "/a.png");
       },
       {{".a.png.swp", FolderChange::Written}, {".a.png.swp", FolderChange::Removed}, {"a.png", FolderChange::MovedIn}}},
      {"deleted",
       [](const std::string& folder) { std::filesystem::remove(folder + "/a.png"); },
       {{"a.png", FolderChange::Removed}}},
      {"opened for reading only", [](const std::string& folder) { std::ifstream(folder + "/b.fx").get(); }, {}},
      {"a folder made", [](const std::string& folder) { std::filesystem::create_directory(folder + "/sub"); }, {}},
      {"a file in a folder of it",
       [](const std::string& folder) { Write(folder + "/sub/c.png", "new"); },
       {}},
  };
  program_run::TempFolder folder("watched");
  // Both files exist before the watch is made, so the first poll must not mention them.
  Write(folder.Path() + "/a.png", "old");
  Write(folder.Path() + "/b.fx", "old");
  FolderWatch watch(folder.Path());
  ASSERT_TRUE(watch.Watching()) << watch.Problem();
  EXPECT_TRUE(watch.Poll().empty()) << "nothing before a change";
  for (const Case& c : cases) {
    c.change(folder.Path());
    ExpectEvents(watch.Poll(), c.expected, c.name);
    EXPECT_TRUE(watch.Poll().empty()) << c.name << ": each change once";
  }
}

TEST(FolderWatch, ManyChangesBetweenPollsAllArriveInOrder) {
  program_run::TempFolder folder("watched");
  FolderWatch watch(folder.Path());
  std::vector<Expected> expected;
  // More than one read of the queue holds.
  for (int i = 0; i < 100; ++i) {
    // The name travels with its event, so 30 or 31 characters each make the queue long in bytes
    // with just 100 files.
    const std::string file = "picture_with_a_long_name_" + std::to_string(i) + ".png";
    Write(folder.Path() + "/" + file, "x");
    expected.push_back({file, FolderChange::Written});
  }
  ExpectEvents(watch.Poll(), expected, "100 files written");
}

TEST(FolderWatch, AFolderThatCannotBeWatchedSaysWhyAndGivesNothing) {
  program_run::TempFolder folder("watched");
  Write(folder.Path() + "/file", "x");
  // The second path exists but is a plain file, so finding something at the path must not be
  // enough to watch it.
  for (const std::string& path : {folder.Path() + "/missing", folder.Path() + "/file"}) {
    FolderWatch watch(path);
    EXPECT_FALSE(watch.Watching()) << path;
    EXPECT_NE(watch.Problem().find(path), std::string::npos) << watch.Problem();
    EXPECT_TRUE(watch.Poll().empty()) << path;
  }
}

}  // namespace
