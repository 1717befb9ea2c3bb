#include <gtest/gtest.h>

#include <string>

#include "app/output_paths.h"

namespace {

// A folder that exists but takes no files says why, rather than passing on
// the "no such file" its file system answers with.
TEST(OutputPaths, ASystemFolderIsNamedAsOne) {
  std::string error;
  std::vector<std::string> made;
  EXPECT_FALSE(PrepareFramesFolder("/proc", error, made));
  EXPECT_EQ(error, "cannot write frames into /proc: it is a system folder that takes no new files");
  EXPECT_FALSE(CheckVideoPath("/proc/run.mp4", error));
  EXPECT_EQ(error,
            "cannot write the video /proc/run.mp4: the folder /proc cannot be written (it is a system folder that "
            "takes no new files)");
}

}  // namespace
