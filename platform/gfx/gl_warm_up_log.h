#pragma once
#include <epoxy/gl.h>

#include <array>
#include <cstdint>
#include <set>
#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/gfx/gl_state_cache.h"
#include "platform/gfx/vertex_format.h"

namespace gfx {

// Which pass a linked program draws, for the draw combinations it is in.
struct GlPassIdentity {
  std::string effect;
  std::string technique;
  uint32_t pass = 0;
  uint32_t samplerUnits = 0;
};

// The draw combinations a run draws (see DrawCombination), against the
// list its warm-up was given, for Device::UnwarmedDrawCombinations. It
// knows the kind of every live texture, the pass of every program and each
// vertex layout by a number given once, so a draw it has seen before costs
// a few lookups; only a new one is written out as a line. Draws are
// recorded from the first warm-up on: a device never warmed up misses none.
class GlWarmUpLog {
 public:
  using UnitTextures = std::span<const GLuint, GlStateCache::kMaxTextureUnits>;

  void NoteTexture(GLuint texture, const std::string& kind);
  void ForgetTexture(GLuint texture);
  void NotePassProgram(GLuint program, GlPassIdentity identity);
  void ForgetProgram(GLuint program);
  // The number of a vertex layout, the same for the same elements.
  uint32_t LayoutNumber(std::span<const VertexElement> elements);

  // The lines of a warm-up's list, replacing the last list; recording starts.
  void StartWarmUp(std::unordered_set<std::string> lines);
  bool Warmed(GLuint program, const std::string& line) const { return warmed.contains({program, line}); }
  void NoteWarmed(GLuint program, const std::string& line) { warmed.insert({program, line}); }
  void EndWarmUp() { ended = true; }

  // A draw with this program, the states GL has, the stride and layout of
  // its vertices and the textures bound on each unit.
  void NoteDraw(GLuint program, uint32_t states, uint32_t stride, const VertexDeclaration& layout,
                uint32_t layoutNumber, UnitTextures textures);
  std::vector<std::string> Unwarmed() const;

 private:
  static constexpr uint16_t kNoTexture = 0;  // the kind "-"

  struct DrawKey {
    GLuint program;
    uint32_t states;
    uint32_t stride;
    uint32_t layout;
    std::array<uint16_t, GlStateCache::kMaxTextureUnits> kinds;  // per sampler unit of the pass
    bool operator==(const DrawKey&) const = default;
  };
  struct DrawKeyHash {
    size_t operator()(const DrawKey& key) const;
  };
  struct Drawn {
    std::string line;
    bool unwarmed;  // first drawn after EndWarmUp by an effect not warmed up with it
  };

  uint16_t KindNumber(const std::string& kind);
  uint16_t KindOf(GLuint texture) const;

  std::vector<std::string> kindNames{"-"};
  std::unordered_map<std::string, uint16_t> kindNumbers{{"-", kNoTexture}};
  std::unordered_map<GLuint, uint16_t> textureKinds;
  std::unordered_map<GLuint, GlPassIdentity> passPrograms;
  std::unordered_map<std::string, uint32_t> layoutNumbers;
  bool recording = false;
  bool ended = false;
  std::unordered_set<DrawKey, DrawKeyHash> seen;
  std::vector<Drawn> drawn;  // first-seen order
  std::set<std::pair<GLuint, std::string>> warmed;  // program, combination
  std::unordered_set<std::string> listed;  // the lines of the last list given
};

}  // namespace gfx
