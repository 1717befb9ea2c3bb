#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace os {

// A program started directly (no shell: any argument is just an argument)
// whose standard input is a pipe we write to.
class ChildProcess {
 public:
  enum class Priority {
    Normal,
    // The lowest: it runs on the processor time we leave (see priority.h).
    Background,
  };
  // Looks the program up on PATH. None, with the reason, when it cannot be
  // started (for instance when it is not installed).
  static std::unique_ptr<ChildProcess> Start(const std::vector<std::string>& argv, std::string& error,
                                             Priority priority = Priority::Normal);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // Writes everything; false when the program stopped reading (it exited or
  // failed), never a signal that kills us.
  bool Write(const void* data, size_t size);
  // Closes its input and waits: the exit code, or -1 when a signal ended it.
  int Finish();

 private:
  ChildProcess(int pid, int input) : pid(pid), input(input) {}
  int pid;
  int input;
  bool finished = false;
  int exitCode = -1;
};

}  // namespace os
