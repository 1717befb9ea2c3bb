/*
 * Turns file changes in the data folder into replaced assets. Poll folds the folder's events to
 * one per file and passes those that are not removals to Reload. Reload first rebuilds the loaded
 * programs made from the file; only when there are none does it look in the asset table and swap a
 * mesh or texture in the caches. Outcomes go through Tell, which keeps the latest and counts them.
 */
#include "assets/live_reload.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "assets/asset_caches.h"
#include "assets/asset_loaders.h"
#include "assets/asset_table.h"
#include "platform/os/embedded_resources.h"
#include "platform/os/report.h"
#include "render/loaded_programs.h"

namespace {

// Each file once, with what happened to it last: an editor's save may
// write, rename and remove several times before the frame.
std::vector<os::FolderEvent> LastChangeOfEach(std::vector<os::FolderEvent> events) {
  std::vector<os::FolderEvent> last;
  for (os::FolderEvent& event : events) {
    auto seen = std::find_if(last.begin(), last.end(), [&](const os::FolderEvent& e) { return e.file == event.file; });
    if (seen == last.end()) {
      last.push_back(std::move(event));
    } else {
      // The file keeps the place of its first event: A changed, B changed, A removed gives A
      // removed, then B changed.
      seen->change = event.change;
    }
  }
  return last;
}

std::string KeptBecause(const std::string& why) { return why + "; the last good version stays in use"; }

}  // namespace

LiveReload::LiveReload(CAssetCaches& assetCaches) : caches(assetCaches) {
  const char* folder = os::OverrideFolder();
  if (!folder) return;
  watch.emplace(folder);
  if (!watch->Watching()) Tell(watch->Problem(), true);
}

bool LiveReload::Poll() {
  if (!watch) return false;
  // Tell raises the count, so a file that belongs to no asset leaves it alone and Poll gives
  // false.
  const long before = reports;
  for (const os::FolderEvent& event : LastChangeOfEach(watch->Poll())) {
    if (event.change != os::FolderChange::Removed) {
      Reload(event.file);
    } else if (FindAssetOfFile(event.file)) {
      Tell(event.file + " removed; the version loaded stays in use", false);
    }
  }
  return reports != before;
}

void LiveReload::Reload(const std::string& file) {
  // An effect file reaches every program made from it, held by the caches
  // or by an effect of its own.
  const ProgramRebuild rebuild = RebuildLoadedPrograms(file);
  if (rebuild.programs > 0) {
    if (rebuild.error.empty()) {
      Tell("reloaded " + file, false);
    } else {
      Tell(KeptBecause(rebuild.error), true);
    }
    return;
  }
  const std::optional<AssetOfFile> asset = FindAssetOfFile(file);
  if (!asset) return;
  std::string why;
  const int32_t id = asset->row->id;
  switch (asset->kind) {
    case AssetKind::Shader:
      Tell(file + ": no program in use was made from it; it is read when one is", false);
      return;
    case AssetKind::Mesh:
      if (std::unique_ptr<CMesh> mesh = ReloadMesh(MeshId{id}, &why)) {
        if (caches.ReplaceMesh(MeshId{id}, std::move(mesh))) Tell("reloaded " + file, false);
        return;
      }
      break;
    case AssetKind::Texture:
      if (std::unique_ptr<CTexture> texture = ReloadTexture(TextureId{id}, &why)) {
        // The size is read before the move below empties the pointer.
        const std::string size = std::to_string(texture->width) + " x " + std::to_string(texture->height);
        if (caches.ReplaceTexture(TextureId{id}, std::move(texture))) Tell("reloaded " + file + " (" + size + ")", false);
        return;
      }
      break;
  }
  // Only a mesh or texture that could not be read gets here, with the reason in why.
  Tell(KeptBecause(file + ": " + why), true);
}

void LiveReload::Tell(std::string text, bool error) {
  // Reported first, because the next line moves the text away.
  os::Report(text);
  report = {std::move(text), error};
  ++reports;
}
