/*
 * Turns a run's draws into distinct lines of text and tells which of them a warm-up did not cover.
 * Textures and programs are noted beforehand, so NoteDraw can build a fixed-size key from lookups
 * and formats a line only for a new key. StartWarmUp must come first, as draws before it are
 * dropped; Unwarmed then checks the kept lines against the latest list.
 */
#include "platform/gfx/gl_warm_up_log.h"

#include <cstring>

#include "platform/gfx/draw_combination.h"

namespace gfx {

void GlWarmUpLog::NoteTexture(GLuint texture, const std::string& kind) { textureKinds[texture] = KindNumber(kind); }

void GlWarmUpLog::ForgetTexture(GLuint texture) { textureKinds.erase(texture); }

void GlWarmUpLog::NotePassProgram(GLuint program, GlPassIdentity identity) {
  passPrograms[program] = std::move(identity);
}

void GlWarmUpLog::ForgetProgram(GLuint program) {
  passPrograms.erase(program);
  // A later program may get the same name.
  std::erase_if(warmed, [program](const auto& w) { return w.first == program; });
}

uint32_t GlWarmUpLog::LayoutNumber(std::span<const VertexElement> elements) {
  const std::string bytes(reinterpret_cast<const char*>(elements.data()), elements.size_bytes());
  // The size is taken before the insertion, so the first layout gets 0 and the second 1; a known
  // layout keeps its number, as emplace leaves it alone.
  return layoutNumbers.emplace(bytes, static_cast<uint32_t>(layoutNumbers.size())).first->second;
}

uint16_t GlWarmUpLog::KindNumber(const std::string& kind) {
  // A kind's number is its index in kindNames, so the two containers must grow together; "-" holds
  // 0 and the first new kind gets 1.
  const auto [found, added] = kindNumbers.emplace(kind, static_cast<uint16_t>(kindNames.size()));
  if (added) kindNames.push_back(kind);
  return found->second;
}

uint16_t GlWarmUpLog::KindOf(GLuint texture) const {
  const auto found = textureKinds.find(texture);
  return found == textureKinds.end() ? kNoTexture : found->second;
}

void GlWarmUpLog::StartWarmUp(std::unordered_set<std::string> lines) {
  listed = std::move(lines);
  recording = true;
}

size_t GlWarmUpLog::DrawKeyHash::operator()(const DrawKey& key) const {
  // FNV-1a over the key's bytes, which have no padding.
  static_assert(sizeof(DrawKey) == 4 * sizeof(uint32_t) + GlStateCache::kMaxTextureUnits * sizeof(uint16_t));
  unsigned char bytes[sizeof key];
  std::memcpy(bytes, &key, sizeof key);
  uint64_t hash = 14695981039346656037ull;
  for (unsigned char b : bytes) hash = (hash ^ b) * 1099511628211ull;
  return static_cast<size_t>(hash);
}

void GlWarmUpLog::NoteDraw(GLuint program, uint32_t states, uint32_t stride, const VertexDeclaration& layout,
                           uint32_t layoutNumber, UnitTextures textures) {
  if (!recording) return;
  const auto found = passPrograms.find(program);
  if (found == passPrograms.end()) return;
  const GlPassIdentity& pass = found->second;
  DrawKey key{program, states, stride, layoutNumber, {}};
  // Units the pass does not sample stay 0, so a texture left bound there does not make the draw a
  // new one.
  for (uint32_t unit = 0; unit < pass.samplerUnits && unit < key.kinds.size(); ++unit)
    key.kinds[unit] = KindOf(textures[unit]);
  if (seen.contains(key)) return;
  seen.insert(key);
  DrawCombination combination{pass.effect, pass.technique, pass.pass, states, stride, {}, {}};
  combination.layout.assign(layout.Elements().begin(), layout.Elements().end());
  for (uint32_t unit = 0; unit < pass.samplerUnits; ++unit)
    combination.textures.push_back(kindNames[unit < key.kinds.size() ? key.kinds[unit] : kNoTexture]);
  std::string line = combination.Format();
  // Settled at the first draw, since ForgetProgram may later erase the warmed entry.
  const bool unwarmed = ended && !warmed.contains({program, line});
  drawn.push_back({std::move(line), unwarmed});
}

std::vector<std::string> GlWarmUpLog::Unwarmed() const {
  std::vector<std::string> missed;
  for (const Drawn& d : drawn) {
    if (!listed.contains(d.line))
      missed.push_back("not listed: " + d.line);
    else if (d.unwarmed)
      missed.push_back("drawn by an effect made after the warm-up: " + d.line);
  }
  return missed;
}

}  // namespace gfx
