/*
 * Runs a program through posix_spawnp with a pipe to its stdin and, on request, pipes from its
 * stderr and stdout. Start makes the pipes, gives the child its ends and leaves ours to the
 * ChildProcess, which owns them. Finish closes the input, waits for the exit and then closes the
 * read ends, so ReadOutput has to come before it. The destructor calls Finish and can therefore
 * block until the child is gone.
 */
#include "platform/os/child_process.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/os/priority.h"

extern char** environ;

namespace os {

namespace {

// Both ends are closed on exec; the child's end is put in place by a dup2,
// which clears the flag on the copy.
struct Pipe {
  // -1 marks an end that is not open, so Close also works on a pipe that was never opened.
  int read = -1;
  int write = -1;
  bool Open() {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return false;
    read = fds[0];
    write = fds[1];
    return true;
  }
  void Close() {
    if (read >= 0) close(read);
    if (write >= 0) close(write);
    read = write = -1;
  }
};

// Ours, with the names given replaced by the values given.
std::vector<std::string> ChildEnvironment(const std::vector<std::string>& changes) {
  std::vector<std::string> result;
  for (char** entry = environ; *entry; ++entry) {
    const std::string variable = *entry;
    const std::string name = variable.substr(0, variable.find('='));
    bool replaced = false;
    // The "=" is compared too: a change "PATHX=1" must not remove our PATH.
    for (const std::string& change : changes) replaced |= change.compare(0, name.size() + 1, name + "=") == 0;
    if (!replaced) result.push_back(variable);
  }
  result.insert(result.end(), changes.begin(), changes.end());
  return result;
}

// The pointers borrow the strings' storage, so the strings must outlive them unchanged. The
// closing null is how exec finds the end of the list.
std::vector<char*> Pointers(const std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (const std::string& text : strings) pointers.push_back(const_cast<char*>(text.c_str()));
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace

std::unique_ptr<ChildProcess> ChildProcess::Start(const std::vector<std::string>& argv, std::string& error,
                                                  Priority priority) {
  Setup setup;
  setup.priority = priority;
  return Start(argv, error, setup);
}

std::unique_ptr<ChildProcess> ChildProcess::Start(const std::vector<std::string>& argv, std::string& error,
                                                  const Setup& setup) {
  if (argv.empty()) {
    error = "no program given";
    return nullptr;
  }
  // A reader that goes away must give us EPIPE, not end the process.
  signal(SIGPIPE, SIG_IGN);
  Pipe input, errors, output;
  if (!input.Open() || (setup.readErrors && !errors.Open()) || (setup.readOutput && !output.Open())) {
    // The reason is taken before the Close calls, which could overwrite errno.
    error = std::string("cannot make a pipe: ") + strerror(errno);
    input.Close();
    errors.Close();
    output.Close();
    return nullptr;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, input.read, STDIN_FILENO);
  if (setup.readOutput) posix_spawn_file_actions_adddup2(&actions, output.write, STDOUT_FILENO);
  if (setup.readErrors) posix_spawn_file_actions_adddup2(&actions, errors.write, STDERR_FILENO);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  // Group 0 means a new group numbered after the child's own pid.
  posix_spawnattr_setpgroup(&attributes, 0);
  const std::vector<std::string> environment =
      setup.environment.empty() ? std::vector<std::string>{} : ChildEnvironment(setup.environment);
  std::vector<char*> args = Pointers(argv);
  std::vector<char*> envp = Pointers(environment);
  pid_t pid = 0;
  // A program with a slash in it is run from that path; PATH is searched only for a bare name.
  const char* program = setup.program.empty() ? args[0] : setup.program.c_str();
  int result = posix_spawnp(&pid, program, &actions, &attributes, args.data(),
                            setup.environment.empty() ? environ : envp.data());
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  // Our copies of the child's ends must go: while we held a write end, reading that pipe would
  // never reach its end, and while we held the read end of its input, Write would never get EPIPE.
  close(input.read);
  if (errors.write >= 0) close(errors.write);
  if (output.write >= 0) close(output.write);
  if (result != 0) {
    close(input.write);
    if (errors.read >= 0) close(errors.read);
    if (output.read >= 0) close(output.read);
    // posix_spawnp returns the error number itself instead of setting errno.
    error = "cannot start " + argv[0] + ": " + strerror(result);
    return nullptr;
  }
  // Right after the exec, before a program such as ffmpeg starts the
  // threads that inherit it.
  if (setup.priority == Priority::Background) RunProcessInBackground(pid);
  // Only stderr is made non-blocking, which lets ReadErrors return when nothing is waiting;
  // ReadOutput relies on reads that block.
  if (errors.read >= 0) fcntl(errors.read, F_SETFL, O_NONBLOCK);
  return std::unique_ptr<ChildProcess>(new ChildProcess(pid, input.write, errors.read, output.read));
}

ChildProcess::~ChildProcess() { Finish(); }

bool ChildProcess::Write(const void* data, size_t size) {
  const char* bytes = static_cast<const char*>(data);
  while (size > 0 && input >= 0) {
    // A pipe may take only part of the data, so the loop goes on from where the last write
    // stopped.
    ssize_t n = write(input, bytes, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes += n;
    size -= static_cast<size_t>(n);
  }
  return size == 0;
}

bool ChildProcess::ReadErrors(std::string& into) {
  char buffer[4096];
  while (errors >= 0) {
    const ssize_t n = read(errors, buffer, sizeof buffer);
    if (n > 0) {
      into.append(buffer, static_cast<size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    // Nothing is waiting, but the pipe is still open.
    if (n < 0 && errno == EAGAIN) return true;
    // End of file or a real failure: the handle becomes -1, so later calls return false at once.
    close(errors);
    errors = -1;
  }
  return false;
}

std::string ChildProcess::ReadOutput() {
  std::string text;
  char buffer[4096];
  while (output >= 0) {
    const ssize_t n = read(output, buffer, sizeof buffer);
    if (n > 0) {
      text.append(buffer, static_cast<size_t>(n));
    } else if (n == 0 || errno != EINTR) {
      // Reached at end of file or on a failed read; only an interrupted read is tried again. A
      // second call finds -1 and returns an empty text.
      close(output);
      output = -1;
    }
  }
  return text;
}

// Called in the child itself, with the pid of the process that is meant to be its parent.
void ChildProcess::EndWithParent(int parent) {
  prctl(PR_SET_PDEATHSIG, SIGTERM);
  // It may have gone before the line above: we belong to another by now.
  if (getppid() != parent) raise(SIGTERM);
}

void ChildProcess::Signal(int signal) const {
  // Once the child has been waited for, its pid may belong to another process.
  if (!finished) kill(pid, signal);
}

int ChildProcess::Finish() {
  if (finished) return exitCode;
  finished = true;
  // Closed before the wait: a program that reads its input to the end would otherwise never exit,
  // and we would wait forever.
  if (input >= 0) close(input);
  input = -1;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return exitCode = -1;
  }
  if (errors >= 0) close(errors);
  if (output >= 0) close(output);
  errors = output = -1;
  // An exit with code 3 gives 3; an end by SIGTERM gives -1. The result is kept for later calls,
  // since a child can be waited for only once.
  exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return exitCode;
}

}  // namespace os
