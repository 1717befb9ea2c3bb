#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/resource.h>

#include "platform/os/child_process.h"

namespace {

std::string TempPath(const std::string& name) { return ::testing::TempDir() + name; }

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream content;
  content << in.rdbuf();
  return content.str();
}

TEST(ChildProcess, PassesArgumentsVerbatimAndFeedsItsInput) {
  // Quotes, spaces and shell syntax in a file name reach the program as is.
  std::string path = TempPath("out 'quoted' $(not run) ;.txt");
  std::string error;
  auto child = os::ChildProcess::Start({"cp", "/dev/stdin", path}, error);
  ASSERT_NE(child, nullptr) << error;
  std::string payload(100000, 'k');
  EXPECT_TRUE(child->Write(payload.data(), payload.size()));
  EXPECT_EQ(child->Finish(), 0);
  EXPECT_EQ(ReadFile(path), payload);
  std::remove(path.c_str());
}

TEST(ChildProcess, AMissingProgramIsAnErrorNotACrash) {
  std::string error;
  auto child = os::ChildProcess::Start({"kelvane-no-such-program"}, error);
  EXPECT_EQ(child, nullptr);
  EXPECT_NE(error.find("kelvane-no-such-program"), std::string::npos) << error;
}

TEST(ChildProcess, RunsAtThePriorityAskedFor) {
  const struct {
    os::ChildProcess::Priority priority;
    int nice;
  } cases[] = {
      {os::ChildProcess::Priority::Normal, getpriority(PRIO_PROCESS, 0)},
      {os::ChildProcess::Priority::Background, 19},
  };
  for (const auto& c : cases) {
    const std::string path = TempPath("child_priority.txt");
    std::string error;
    // The program reads its nice value (field 19 of its stat) once its
    // input ends, well after it started.
    auto child = os::ChildProcess::Start({"sh", "-c", "cat > /dev/null; cut -d ' ' -f 19 /proc/$$/stat > \"$0\"", path},
                                         error, c.priority);
    ASSERT_NE(child, nullptr) << error;
    EXPECT_EQ(child->Finish(), 0);
    EXPECT_EQ(ReadFile(path), std::to_string(c.nice) + "\n");
    std::remove(path.c_str());
  }
}

TEST(ChildProcess, AReaderThatQuitsMakesWritesFailAndReportsItsCode) {
  std::string error;
  auto child = os::ChildProcess::Start({"false"}, error);
  ASSERT_NE(child, nullptr) << error;
  std::vector<char> block(1 << 20, 'x');
  bool allWritten = true;
  for (int i = 0; i < 64 && allWritten; ++i) allWritten = child->Write(block.data(), block.size());
  EXPECT_FALSE(allWritten) << "writes to a program that exited must fail";
  EXPECT_EQ(child->Finish(), 1);
}

// A child is set up as asked: variables over our environment (the rest
// kept: sh is still found on PATH), its stderr and stdout read by us, and
// a process group of its own, which the terminal's Ctrl-C does not reach.
TEST(ChildProcess, TakesTheEnvironmentGivenAndIsReadInAGroupOfItsOwn) {
  os::ChildProcess::Setup setup;
  setup.environment = {"KV_CHILD_VALUE=given", "HOME=/elsewhere"};
  setup.readErrors = true;
  setup.readOutput = true;
  std::string error;
  auto child = os::ChildProcess::Start(
      {"sh", "-c", "echo \"$KV_CHILD_VALUE $HOME\" >&2; cut -d ' ' -f 5 /proc/$$/stat"}, error, setup);
  ASSERT_NE(child, nullptr) << error;
  EXPECT_EQ(child->ReadOutput(), std::to_string(child->Pid()) + "\n") << "its process group is its own";
  std::string said;
  while (child->ReadErrors(said)) {
  }
  EXPECT_EQ(said, "given /elsewhere\n");
  EXPECT_EQ(child->Finish(), 0);
}

}  // namespace
