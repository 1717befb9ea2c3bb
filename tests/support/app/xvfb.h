#pragma once
// The real program on a virtual X display, driven as a user would drive it.
#include <gtest/gtest.h>
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace xvfb {

using Clock = std::chrono::steady_clock;

// Output of a command run through the shell, trailing newline removed.
std::string Output(const std::string& command);
std::vector<std::string> Lines(const std::string& text);
// Asks a window to close, as a window manager's close button does.
bool RequestClose(const std::string& window);

// A child process that is killed if the test leaves it running.
class Child {
 public:
  // Starts argv[0] from PATH (or a path); stdout and stderr go to logPath.
  // Descriptors without close-on-exec are inherited.
  bool Start(const std::vector<std::string>& args, const std::string& logPath);
  // Exit code, or -1 if it has not ended within the time (or died of a signal).
  int WaitForExit(Clock::duration limit);
  bool Running();
  // Asked to stop first, so an X server removes its lock and socket for the
  // next one; killed if it does not go within two seconds.
  ~Child();

 private:
  pid_t pid = -1;
};

// One Xvfb of 1024 x 768 for the suite, with DISPLAY pointing at it; tests
// are skipped without Xvfb, xdotool or the built program.
class XvfbTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();
  void SetUp() override;

  // The first visible window that the search finds within the time, other
  // than except, or "".
  static std::string WaitForWindow(const std::string& search, const std::string& except = "",
                                   Clock::duration limit = std::chrono::seconds(15));
  static void Press(const std::string& window, const char* key);
  std::string Log() const { return Output("cat '" + log + "'"); }

  static inline Child* server = nullptr;
  static inline bool available = false;
  static inline bool serverUnreachable = false;
  static inline std::filesystem::path program;
  std::string log;  // the program's stdout and stderr
};

}  // namespace xvfb
