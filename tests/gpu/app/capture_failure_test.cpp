/*
 * Starts the built program in a shell with a capture that cannot succeed, then checks its exit
 * code and that its stderr names ffmpeg. Both tests go through RunKelvane, which gathers stderr in
 * a temporary log and hands it back with the code.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

struct Outcome {
  int exitCode;
  std::string errors;
};

// Runs the real program through the shell, which sets its environment and
// keeps what it says on stderr.
Outcome RunKelvane(const std::string& environment, const std::string& arguments) {
  const fs::path program = fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "app" / "kelvane";
  const std::string log = ::testing::TempDir() + "kelvane_capture_" + std::to_string(getpid()) + ".log";
  // The environment is left unquoted so that the shell splits it into assignments for env. The
  // program's path contains slashes, so it is found even with PATH=/nonexistent.
  const std::string command = "env " + environment + " '" + program.string() + "' " + arguments + " 2>'" + log + "'";
  int status = std::system(command.c_str());
  std::ifstream in(log);
  std::stringstream text;
  text << in.rdbuf();
  std::remove(log.c_str());
  // A shell ended by a signal gives -1, which cannot equal the 1 the tests expect.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text.str()};
}

TEST(CaptureFailure, WithoutFfmpegItSaysSoAndFails) {
  const Outcome outcome = RunKelvane("PATH=/nonexistent", "--capture /tmp/never.mp4 --size 64x36");
  EXPECT_EQ(outcome.exitCode, 1) << outcome.errors;
  EXPECT_NE(outcome.errors.find("ffmpeg"), std::string::npos) << outcome.errors;
  EXPECT_FALSE(fs::exists("/tmp/never.mp4"));
}

TEST(CaptureFailure, AnUnwritableOutputFailsInsteadOfHanging) {
  const Outcome outcome =
      RunKelvane("", "--capture /nonexistent-folder/out.mp4 --size 64x36 --fps 10");
  EXPECT_EQ(outcome.exitCode, 1) << outcome.errors;
  EXPECT_NE(outcome.errors.find("ffmpeg"), std::string::npos) << outcome.errors;
}

}  // namespace
