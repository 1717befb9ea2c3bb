#include "platform/os/thread_priority.h"

#include <sys/resource.h>
#include <unistd.h>

namespace os {
namespace {

// Below the frame loop, yet high enough that the work still gets a fair
// share of a machine busy with other programs.
constexpr int kBackgroundNice = 10;

}  // namespace

void LowerThreadPriority() {
  // On Linux a thread id names that thread alone; a failure leaves it
  // running as it was, which is only slower.
  setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kBackgroundNice);
}

}  // namespace os
