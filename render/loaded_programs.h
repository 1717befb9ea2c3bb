#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "data/resource_ids.h"

namespace gfx {
class Effect;
}

// Every shader program LoadShaderProgram made that is still held, by the
// file it was made from, so that a changed effect file reaches each of them
// however its user keeps it.
void NoteLoadedProgram(ShaderId id, const std::shared_ptr<gfx::Effect>& program);

struct ProgramRebuild {
  int32_t programs = 0;  // programs held that were made from the file
  std::string error;     // why they all stay as they were, naming the file; empty when rebuilt
};
// Rebuilds in place (gfx::Effect::Rebuild) every program held that was made
// from the effect file of that name in the data folder, from the file as it
// is now.
ProgramRebuild RebuildLoadedPrograms(std::string_view file);
