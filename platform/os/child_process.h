#pragma once
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace os {

// A program started directly (no shell: any argument is just an argument)
// whose standard input is a pipe we write to. It runs in a process group
// of its own, so the terminal's Ctrl-C reaches us alone: we decide how
// our children end, and none of them dies first with a message of its own.
class ChildProcess {
 public:
  enum class Priority {
    Normal,
    // The lowest: it runs on the processor time we leave (see priority.h).
    Background,
  };
  struct Setup {
    Priority priority = Priority::Normal;
    // The file run, when it is not argv[0] looked up on PATH: argv[0] is
    // then only the name it is shown by.
    std::string program;
    // "NAME=value": set for the child, over our own environment.
    std::vector<std::string> environment;
    // Its stderr or stdout is a pipe we read (ReadErrors, ReadOutput)
    // instead of ours.
    bool readErrors = false;
    bool readOutput = false;
  };
  // Looks the program up on PATH. None, with the reason, when it cannot be
  // started (for instance when it is not installed).
  static std::unique_ptr<ChildProcess> Start(const std::vector<std::string>& argv, std::string& error,
                                             Priority priority = Priority::Normal);
  static std::unique_ptr<ChildProcess> Start(const std::vector<std::string>& argv, std::string& error,
                                             const Setup& setup);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // Writes everything; false when the program stopped reading (it exited or
  // failed), never a signal that kills us.
  bool Write(const void* data, size_t size);
  // What its stderr holds now, appended without waiting for more; false
  // once it is closed (the program and whatever it started are gone).
  // For poll(), ErrorsHandle; -1 when its stderr is not read.
  bool ReadErrors(std::string& into);
  int ErrorsHandle() const { return errors; }
  // Everything it writes on stdout, until it closes it.
  std::string ReadOutput();
  // For a child of ours that must not outlive us: once the process
  // `parent` is gone, however it ended, this process gets SIGTERM (at
  // once when it is gone already).
  static void EndWithParent(int parent);
  // Sends it a signal, such as SIGTERM to have it end.
  void Signal(int signal) const;
  int Pid() const { return pid; }
  // Closes its input and waits: the exit code, or -1 when a signal ended it.
  int Finish();

 private:
  ChildProcess(int pid, int input, int errors, int output) : pid(pid), input(input), errors(errors), output(output) {}
  int pid;
  int input;
  int errors;
  int output;
  bool finished = false;
  int exitCode = -1;
};

}  // namespace os
