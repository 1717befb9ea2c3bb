#pragma once
#include <string>
#include <vector>

namespace os {

// What happened to a file of the watched folder.
enum class FolderChange {
  Written,  // closed after writing: saved in place, or truncated and written
  MovedIn,  // renamed into the folder or over a file of it: an editor's save through a temporary
  Removed,  // deleted, or renamed away
};

struct FolderEvent {
  std::string file;  // its name in the folder
  FolderChange change;
};

// Watches one folder (not its files, which editors replace) for files that
// are written, renamed in or removed. Nothing runs in between: Poll reads
// what the kernel queued since the last call and never waits.
class FolderWatch {
 public:
  // Not watching, with why in Problem(), when the folder cannot be watched.
  explicit FolderWatch(const std::string& folder);
  ~FolderWatch();
  FolderWatch(const FolderWatch&) = delete;
  FolderWatch& operator=(const FolderWatch&) = delete;

  bool Watching() const { return watch >= 0; }
  const std::string& Problem() const { return problem; }

  // The changes since the last call, in the order they happened; none
  // when nothing changed or nothing is watched.
  std::vector<FolderEvent> Poll();

 private:
  int queue = -1;
  int watch = -1;
  std::string problem;
};

}  // namespace os
