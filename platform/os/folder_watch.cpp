/*
 * Turns the kernel's inotify queue for one folder into a list of FolderEvent values. The
 * constructor opens the queue and then places the watch on it; Poll drains the queue and the
 * destructor closes it. A negative watch is the one sign of failure that Poll checks, whichever of
 * the two steps failed.
 */
#include "platform/os/folder_watch.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

namespace os {

namespace {

constexpr uint32_t kWrittenMask = IN_CLOSE_WRITE;
constexpr uint32_t kMovedInMask = IN_MOVED_TO;
constexpr uint32_t kRemovedMask = IN_DELETE | IN_MOVED_FROM;

}  // namespace

FolderWatch::FolderWatch(const std::string& folder) {
  queue = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (queue < 0) {
    problem = std::string("cannot watch for changes: ") + std::strerror(errno);
    return;
  }
  // IN_ONLYDIR makes a path that names a plain file fail here instead of being watched.
  watch = inotify_add_watch(queue, folder.c_str(), kWrittenMask | kMovedInMask | kRemovedMask | IN_ONLYDIR);
  if (watch < 0) problem = "cannot watch " + folder + " for changes: " + std::strerror(errno);
}

FolderWatch::~FolderWatch() {
  // Closing the inotify descriptor also drops its watch.
  if (queue >= 0) close(queue);
}

std::vector<FolderEvent> FolderWatch::Poll() {
  std::vector<FolderEvent> events;
  if (watch < 0) return events;
  // Room for many events at once; the kernel never splits one.
  alignas(inotify_event) char buffer[16 * (sizeof(inotify_event) + NAME_MAX + 1)];
  for (;;) {
    const ssize_t length = read(queue, buffer, sizeof buffer);
    if (length <= 0) break;  // EAGAIN: nothing more queued
    for (ssize_t at = 0; at < length;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      // Advance before the continue below, or a skipped event would be read again for ever.
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      // Events of the folder itself (its removal) have no name.
      if (event->len == 0 || (event->mask & IN_ISDIR)) continue;
      const std::string file = event->name;
      if (event->mask & kWrittenMask) events.push_back({file, FolderChange::Written});
      if (event->mask & kMovedInMask) events.push_back({file, FolderChange::MovedIn});
      if (event->mask & kRemovedMask) events.push_back({file, FolderChange::Removed});
    }
  }
  return events;
}

}  // namespace os
