#pragma once
#include <optional>
#include <string>

#include "assets/assets.h"
#include "platform/os/folder_watch.h"

// What the last change taken in gave, for the overlay: "reloaded Scene.fx",
// or why the file changed is not used.
struct ReloadReport {
  std::string text;  // empty until a change is taken in
  bool error = false;
};

// Live reload for a run with a data folder (KELVANE_DATA): an effect file,
// PNG or X file of an asset saved there is read again and put in place of
// the one in use, so the next frame draws the new version. An effect file
// that does not compile, or a picture or mesh that cannot be read, leaves
// the last good version in use and says why. Each change is one line on
// stderr as well.
class LiveReload {
 public:
  // Watches the data folder when there is one; otherwise watches nothing.
  explicit LiveReload(CAssetCaches& caches = ProcessAssetCaches());

  bool Watching() const { return watch && watch->Watching(); }
  // Takes in every change since the last call; between frames, on the
  // thread that draws. True when one was taken in (a new report).
  bool Poll();
  const ReloadReport& LastReport() const { return report; }

 private:
  void Reload(const std::string& file);
  void Tell(std::string text, bool error);

  CAssetCaches& caches;
  std::optional<os::FolderWatch> watch;
  ReloadReport report;
  long reports = 0;  // told so far
};
