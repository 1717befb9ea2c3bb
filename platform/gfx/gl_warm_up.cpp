// The GL device's draw combinations: noting each one drawn (GlWarmUpLog
// keeps them) and drawing the listed ones ahead of time (Device::WarmUp).

#include "platform/gfx/gl_device_impl.h"
#include "platform/gfx/gl_texel_format.h"
#include "platform/gfx/mip_levels.h"

namespace gfx {
namespace {

// The scratch target and stand-in textures: 4 is a power of two, 3 is not.
constexpr uint32_t kScratchSize = 4;
uint32_t StandInSize(char kind) { return kind == 'p' ? 4 : 3; }

std::string LayoutKey(std::span<const VertexElement> elements) {
  return {reinterpret_cast<const char*>(elements.data()), elements.size_bytes()};
}

// The lines of the list that read as combinations, in order, and their
// canonical text.
void ParseCombinations(std::string_view text, std::vector<DrawCombination>& list,
                       std::unordered_set<std::string>& lines) {
  while (!text.empty()) {
    const size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (std::optional<DrawCombination> c = DrawCombination::Parse(line)) {
      lines.insert(c->Format());
      list.push_back(std::move(*c));
    }
  }
}

}  // namespace

void GlDevice::NoteTexture(GLuint texture, uint32_t width, uint32_t height, uint32_t levels, TexelLayout layout,
                           bool renderTarget) {
  // A target is named by its share of the back buffer, which a list
  // recorded at another picture size still matches.
  const uint32_t share = width ? backBuffer.width / width : 0;
  if (renderTarget && share && width * share == backBuffer.width && height * share == backBuffer.height)
    log.NoteTexture(texture, "t" + std::to_string(share));
  else
    log.NoteTexture(texture, TextureKind(width, height, levels > 1, layout));
}

void GlDevice::AddWarmUpEffect(GlWarmUpEffect* effect) { warmUpEffects.push_back(effect); }

void GlDevice::RemoveWarmUpEffect(GlWarmUpEffect* effect) { std::erase(warmUpEffects, effect); }

std::shared_ptr<GlLinkedProgram> GlDevice::FindLinkedProgram(const std::string& sources) {
  const auto found = linkedPrograms.find(sources);
  if (found == linkedPrograms.end()) return nullptr;
  std::shared_ptr<GlLinkedProgram> program = found->second.lock();
  if (!program) linkedPrograms.erase(found);
  return program;
}

void GlDevice::KeepLinkedProgram(const std::string& sources, const std::shared_ptr<GlLinkedProgram>& program) {
  linkedPrograms[sources] = program;
}

void GlDevice::NoteDraw(uint32_t stride) {
  const auto& layout = static_cast<const GlVertexDeclaration&>(*declaration);
  log.NoteDraw(activeProgram, cache.Pending().Word(), stride, layout, layout.LayoutNumber(), cache.UnitTextures());
}

GLuint GlDevice::ScratchTexture(const std::string& kind, std::unordered_map<std::string, GLuint>& made) {
  std::string letters = kind;
  if (kind.size() > 1 && kind[0] == 't') {
    const uint32_t share = static_cast<uint32_t>(std::atoi(kind.c_str() + 1));
    if (share == 0) return 0;
    letters = TextureKind(backBuffer.width / share, backBuffer.height / share, false, TexelLayout::Rgba);
  }
  if (letters.size() != 3 && letters.size() != 4) return 0;
  if (const auto found = made.find(letters); found != made.end()) return found->second;
  const uint32_t width = StandInSize(letters[0]), height = StandInSize(letters[1]);
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture);
  cache.BoundToUnit0(texture);
  const TexelLayout layout = KindLayout(letters);
  SetLayoutSwizzle(layout);
  // Made as the device makes a picture's texture: its storage at once.
  const uint32_t levels = letters[2] == 'm' ? MipLevelCount(width, height) : 1;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(levels - 1));
  SpecifyStorage(layout, levels, width, height);
  made.emplace(letters, texture);
  return texture;
}

bool GlDevice::DrawForWarmUp(const DrawCombination& combination, GlWarmUpEffect& effect, WarmUpScratch& scratch) {
  if (combination.stride == 0) return false;
  std::vector<GLuint> textures;
  for (const std::string& kind : combination.textures) textures.push_back(ScratchTexture(kind, scratch.textures));
  std::shared_ptr<VertexDeclaration>& layout = scratch.layouts[LayoutKey(combination.layout)];
  if (!layout) layout = CreateVertexDeclaration(combination.layout);
  if (!layout || !effect.ApplyForWarmUp(combination.technique, combination.pass, textures)) return false;
  cache.SetPending(RenderStateBlock::FromWord(combination.states));
  auto* gl = static_cast<GlVertexDeclaration*>(layout.get());
  if (!PrepareDraw(*gl)) return false;
  // One triangle of zeros: nothing reaches a pixel, yet the driver builds
  // everything the combination needs.
  const std::vector<uint8_t> zeros(size_t{combination.stride} * 3, 0);
  const uint32_t first = stream.Write(zeros.data(), zeros.size(), combination.stride);
  BindVertexArray(gl->Vao());
  if (gl->ConfiguredStride() != combination.stride) gl->Configure(stream.Buffer(), combination.stride);
  glDrawArrays(GL_TRIANGLES, static_cast<GLint>(first), 3);
  return true;
}

void GlDevice::WarmUp(std::string_view combinations) {
  if (discarding) return;
  std::vector<DrawCombination> list;
  std::unordered_set<std::string> lines;
  ParseCombinations(combinations, list, lines);
  log.StartWarmUp(std::move(lines));

  WarmUpScratch scratch;
  const RenderStateBlock saved = cache.Pending();
  const GLuint savedProgram = activeProgram;
  const bool savedFollows = alphaFollowsVertex;
  for (const DrawCombination& combination : list) {
    const std::string line = combination.Format();
    for (GlWarmUpEffect* effect : warmUpEffects) {
      if (effect->EffectName() != combination.effect) continue;
      const GLuint program = effect->WarmUpProgram(combination.technique, combination.pass);
      if (!program || log.Warmed(program, line)) continue;
      if (!scratch.target.fbo) MakeWarmUpScratch(scratch);
      DrawForWarmUp(combination, *effect, scratch);
      log.NoteWarmed(program, line);
    }
  }
  if (!scratch.target.fbo) return;
  WarmUpDriverDraws(scratch.target);

  // Back to what the caches and the caller had.
  cache.SetPending(saved);
  cache.Apply(true);
  UseProgram(savedProgram);
  alphaFollowsVertex = savedFollows;
  BindFramebuffer(CurrentTarget());
  ReleaseWarmUpScratch(scratch);
}

void GlDevice::MakeWarmUpScratch(WarmUpScratch& scratch) {
  CreateFramebuffer(scratch.target, kScratchSize, kScratchSize);
  BindFramebuffer(scratch.target);
  // A depth buffer of the same format but its own, so nothing a warm-up
  // draw might write reaches the one the scenes share.
  glGenRenderbuffers(1, &scratch.depth);
  glBindRenderbuffer(GL_RENDERBUFFER, scratch.depth);
  multisample.StoreDepth(kScratchSize, kScratchSize);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, scratch.depth);
}

void GlDevice::WarmUpDriverDraws(GlFramebuffer& scratch) {
  // A clear of part of a target (its alpha only, or inside a scissor box)
  // the driver makes as a draw of its own, built on first use as well.
  Clear(kClearAlpha, 0, 0.0f);
  glEnable(GL_SCISSOR_TEST);
  glScissor(0, 0, 1, 1);
  Clear(kClearTarget, 0, 0.0f);
  glDisable(GL_SCISSOR_TEST);
  // So is a resolve of the samples.
  if (multisample.On()) GlMultisample::Resolve(scratch);
}

void GlDevice::ReleaseWarmUpScratch(WarmUpScratch& scratch) {
  scratch.layouts.clear();
  for (const auto& [kind, texture] : scratch.textures) {
    ForgetTexture(texture);
    glDeleteTextures(1, &texture);
  }
  ForgetTexture(scratch.target.colour);
  GlMultisample::Release(scratch.target);
  glDeleteFramebuffers(1, &scratch.target.fbo);
  glDeleteTextures(1, &scratch.target.colour);
  glDeleteRenderbuffers(1, &scratch.depth);
}

}  // namespace gfx
