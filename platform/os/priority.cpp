#include "platform/os/priority.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace os {

namespace {

constexpr int kLowestPriority = 19;  // the largest nice value

}  // namespace

// Linux keeps a nice value per thread: given a thread's id, setpriority
// lowers that thread alone.
void RunThisThreadInBackground() {
  setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), kLowestPriority);
}

// The threads the process starts later inherit it.
void RunProcessInBackground(pid_t process) {
  setpriority(PRIO_PROCESS, static_cast<id_t>(process), kLowestPriority);
}

}  // namespace os
