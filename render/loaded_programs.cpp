/*
 * Remembers shader programs by resource id so that they can be rebuilt in place when their effect
 * file changes. NoteLoadedProgram adds an entry and prunes expired ones; RebuildLoadedPrograms
 * gathers the live programs of one file, reads it once and rebuilds them in turn. The list holds
 * weak pointers, so it keeps no program alive.
 */
#include "render/loaded_programs.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/gfx/effect.h"
#include "platform/gfx/effect_parser.h"
#include "platform/os/embedded_resources.h"

namespace {

struct LoadedProgram {
  int32_t id;
  std::weak_ptr<gfx::Effect> program;
};
std::vector<LoadedProgram> loaded;

}  // namespace

void NoteLoadedProgram(ShaderId id, const std::shared_ptr<gfx::Effect>& program) {
  std::erase_if(loaded, [](const LoadedProgram& entry) { return entry.program.expired(); });
  loaded.push_back({IdNumber(id), program});
}

ProgramRebuild RebuildLoadedPrograms(std::string_view file) {
  ProgramRebuild rebuild;
  std::vector<std::shared_ptr<gfx::Effect>> programs;
  int32_t id = 0;
  for (const LoadedProgram& entry : loaded) {
    const char* name = os::ResourceFileName(entry.id, "RCDATA");
    if (!name || file != name) continue;
    // The locked pointer keeps the program alive until the rebuild is over.
    if (std::shared_ptr<gfx::Effect> program = entry.program.lock()) {
      programs.push_back(std::move(program));
      // Any matching id will do, since they all name the same file.
      id = entry.id;
    }
  }
  rebuild.programs = static_cast<int32_t>(programs.size());
  // No live program is not an error: the count is 0 and the message stays empty.
  if (programs.empty()) return rebuild;
  const os::ResourceBytes bytes = os::FindResource(id, "RCDATA", gfx::kLargestEffectFile);
  if (!bytes.data) {
    rebuild.error = std::string(file) + ": " + (bytes.problem.empty() ? "no such resource" : bytes.problem);
    return rebuild;
  }
  const std::string_view source(reinterpret_cast<const char*>(bytes.data), bytes.size);
  // They all read the same file: when the first one fails, so would the rest.
  for (const std::shared_ptr<gfx::Effect>& program : programs) {
    if (!program->Rebuild(source, &rebuild.error)) return rebuild;
  }
  return rebuild;
}
