#include "platform/os/child_process.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/os/priority.h"

extern char** environ;

namespace os {

std::unique_ptr<ChildProcess> ChildProcess::Start(const std::vector<std::string>& argv, std::string& error,
                                                  Priority priority) {
  if (argv.empty()) {
    error = "no program given";
    return nullptr;
  }
  // A reader that goes away must give us EPIPE, not end the process.
  signal(SIGPIPE, SIG_IGN);
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) {
    error = std::string("cannot make a pipe: ") + strerror(errno);
    return nullptr;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[0], STDIN_FILENO);
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  int result = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(fds[0]);
  if (result != 0) {
    close(fds[1]);
    error = "cannot start " + argv[0] + ": " + strerror(result);
    return nullptr;
  }
  // Right after the exec, before a program such as ffmpeg starts the
  // threads that inherit it.
  if (priority == Priority::Background) RunProcessInBackground(pid);
  return std::unique_ptr<ChildProcess>(new ChildProcess(pid, fds[1]));
}

ChildProcess::~ChildProcess() { Finish(); }

bool ChildProcess::Write(const void* data, size_t size) {
  const char* bytes = static_cast<const char*>(data);
  while (size > 0 && input >= 0) {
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

int ChildProcess::Finish() {
  if (finished) return exitCode;
  finished = true;
  if (input >= 0) close(input);
  input = -1;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return exitCode = -1;
  }
  exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return exitCode;
}

}  // namespace os
