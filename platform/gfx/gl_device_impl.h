#pragma once
#include <epoxy/gl.h>

#include <atomic>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/gfx/device.h"
#include "platform/gfx/draw_combination.h"
#include "platform/gfx/gl_context.h"
#include "platform/gfx/gl_multisample.h"
#include "platform/gfx/gl_readback_ring.h"
#include "platform/gfx/gl_state_cache.h"
#include "platform/gfx/glsl_generator.h"
#include "platform/gfx/gl_texture_uploader.h"
#include "platform/gfx/gl_warm_up_log.h"
#include "platform/gfx/texel_layout.h"

namespace gfx {

class GlDevice;

// Lets resources outlive their device: once the device is gone, their GL
// names went with its context and nothing is deleted twice.
struct GlShared {
  GlDevice* device = nullptr;
};

// A colour texture with the framebuffer that draws into it (or into its
// samples, resolved into it).
struct GlFramebuffer {
  GLuint fbo = 0;
  GLuint colour = 0;
  uint32_t width = 0;
  uint32_t height = 0;
  // The top-left clear skipped while discarding (see GlDevice::ClearWhatIsOwed).
  uint32_t owedWidth = 0;
  uint32_t owedHeight = 0;
  uint32_t owedColour = 0;
  GlSamples samples;
};

class GlTexture : public Texture {
 public:
  GlTexture(std::shared_ptr<GlShared> owner, GLuint texture, uint32_t w, uint32_t h, uint32_t levels,
            TexelLayout layout, GLuint framebuffer);
  ~GlTexture() override;
  std::shared_ptr<Surface> GetSurfaceLevel(uint32_t level) override;

  GLuint Name() const { return target.colour; }
  GlFramebuffer& Target() { return target; }

 private:
  std::shared_ptr<GlShared> shared;
  GlFramebuffer target;  // fbo 0 for a loaded texture
};

class GlSurface : public Surface {
 public:
  GlSurface(std::shared_ptr<Texture> owner, GlFramebuffer* framebuffer)
      : Surface(framebuffer->width, framebuffer->height), texture(std::move(owner)), target(framebuffer) {}
  std::shared_ptr<Texture> GetTexture() const override { return texture; }
  GlFramebuffer& Target() const { return *target; }

 private:
  std::shared_ptr<Texture> texture;  // keeps the framebuffer alive; none for the back buffer
  GlFramebuffer* target;
};

class GlVertexDeclaration : public VertexDeclaration {
 public:
  GlVertexDeclaration(std::shared_ptr<GlShared> owner, std::span<const VertexElement> elements, GLuint vao,
                      uint32_t layoutNumber);
  ~GlVertexDeclaration() override;
  GLuint Vao() const { return vao; }
  // The same for every declaration of the same elements (GlWarmUpLog).
  uint32_t LayoutNumber() const { return layoutNumber; }
  // Where the vertex colour lies, when the layout has one.
  bool HasColour() const { return hasColour; }
  // Positions in target pixels (POSITIONT): full-screen copies and 2D.
  bool PreTransformed() const { return preTransformed; }
  uint32_t ColourOffset() const { return colourOffset; }
  // Points the attributes at the stream buffer with this stride.
  void Configure(GLuint buffer, uint32_t stride);
  uint32_t ConfiguredStride() const { return configuredStride; }

 private:
  std::shared_ptr<GlShared> shared;
  GLuint vao;
  uint32_t layoutNumber;
  uint32_t configuredStride = 0;
  bool hasColour = false;
  bool preTransformed = false;
  uint32_t colourOffset = 0;
};

// One buffer for every draw from caller memory: each draw appends its
// vertices, starting on a whole vertex so the draw can name its first one;
// when the end is reached the storage is orphaned and writing starts over.
class GlStreamBuffer {
 public:
  bool Init(size_t capacity);
  void Release();
  GLuint Buffer() const { return buffer; }
  // Copies the vertices in and gives the index of the first one.
  uint32_t Write(const void* data, size_t size, uint32_t stride);

 private:
  GLuint buffer = 0;
  size_t capacity = 0;
  size_t head = 0;
};

// A linked program, shared by every effect whose pass has the same GLSL, so
// the driver builds its variants once for all of them (the loading screen's
// thirty arrows are one program). It holds one effect's values at a time.
struct GlLinkedProgram {
  GLuint name = 0;
  const void* valuesOf = nullptr;  // the effect whose parameter values it holds
};

// An effect as the warm-up sees it: its passes can be applied with stand-in
// textures, so a draw combination is drawn before the scenes first use it.
class GlWarmUpEffect {
 public:
  virtual ~GlWarmUpEffect() = default;
  virtual const std::string& EffectName() const = 0;
  // The program the pass draws with; 0 when there is no such pass.
  virtual GLuint WarmUpProgram(std::string_view technique, uint32_t pass) const = 0;
  // Applies the pass (program and parameter values) with textures[unit] on
  // each of its sampler units; false when there is no such pass.
  virtual bool ApplyForWarmUp(std::string_view technique, uint32_t pass, std::span<const GLuint> textures) = 0;
};

class GlDevice : public Device {
 public:
  static constexpr uint32_t kMaxTextureUnits = GlStateCache::kMaxTextureUnits;

  // samples: per pixel of every target and the back buffer; 0 or 1 for one.
  GlDevice(std::unique_ptr<GlContext> context, uint32_t width, uint32_t height, bool allowClipControl,
           uint32_t samples = 0);
  ~GlDevice() override;
  bool Init(std::string* error);

  using Device::SetRenderState;
  void MakeCurrent() override;
  bool BeginScene() override;
  void EndScene() override;
  void Clear(uint32_t flags, uint32_t colour, float depth) override;
  void ClearTopLeft(uint32_t colour, uint32_t width, uint32_t height) override;
  void Present() override;
  std::shared_ptr<Surface> GetRenderTarget(uint32_t index) override;
  bool SetRenderTarget(uint32_t index, const std::shared_ptr<Surface>& surface) override;
  bool StretchRect(const std::shared_ptr<Surface>& source, const std::shared_ptr<Surface>& destination) override;
  // Grey pictures get narrow storage (the default); off, every picture is
  // stored as RGBA, which draws the same bytes, for comparing the two.
  void StoreGreyPicturesNarrow(bool narrow) { greyNarrow = narrow; }
  std::shared_ptr<Texture> CreateTexture(const ImageData& image) override;
  std::unique_ptr<PendingTexture> CreateTextureAhead(ImageData&& image) override;
  std::shared_ptr<Texture> FinishTexture(PendingTexture& pending) override;
  std::shared_ptr<Texture> CreateRenderTarget(uint32_t width, uint32_t height, PixelFormat format) override;
  std::shared_ptr<VertexDeclaration> CreateVertexDeclaration(std::span<const VertexElement> elements) override;
  std::shared_ptr<Mesh> CreateMesh(const MeshData& data) override;
  std::shared_ptr<Effect> CreateEffect(std::string_view source, std::string_view name) override;
  void SetVertexDeclaration(const std::shared_ptr<VertexDeclaration>& declaration) override;
  void SetRenderState(RenderState state, uint32_t value) override { cache.SetState(state, value); }
  uint32_t GetRenderState(RenderState state) const override { return cache.State(state); }
  void DrawPrimitiveUP(PrimitiveType type, uint32_t primitiveCount, const void* vertices,
                       uint32_t stride) override;
  uint32_t BackBufferWidth() const override { return backBuffer.width; }
  uint32_t BackBufferHeight() const override { return backBuffer.height; }
  bool ReadBackBuffer(uint8_t* rgba) override;
  bool RequestBackBufferRead() override;
  bool CollectBackBufferRead(uint8_t* rgba) override;
  void Finish() override;
  void SetForceAllStates(bool force) override { forceAllStates = force; }
  void SetDiscard(bool discard) override;
  void WarmUp(std::string_view combinations) override;
  void EndWarmUp() override { log.EndWarmUp(); }
  std::vector<std::string> UnwarmedDrawCombinations() const override { return log.Unwarmed(); }

  // --- for the GL objects of this device ---
  // Makes the context current where another one is: for releasing an
  // object, which may happen while another device is the one drawn with.
  void EnsureCurrent();
  // Passes then change what they record, not what GL holds.
  bool Discarding() const { return discarding; }
  bool EmulatesClip() const { return !clipControl; }
  // The program of the pass being drawn with; 0 when no pass is active
  // (draws are then dropped).
  void UseProgram(GLuint program);
  // Set by the pass being drawn with: its pixel alpha is the vertex alpha
  // times something, so a draw whose vertices all have alpha 0 may be
  // dropped where it cannot change the target (see DrawChangesNothing).
  void SetAlphaFollowsVertex(bool follows) { alphaFollowsVertex = follows; }
  void BindTexture(uint32_t unit, GLuint texture, GLuint sampler) { cache.BindTexture(unit, texture, sampler); }
  void BindVertexArray(GLuint vao) { cache.BindVertexArray(vao); }
  // Makes the mesh format current, as a mesh draw changes the layout.
  const GlVertexDeclaration& UseMeshFormat();
  // States, the shared uniform block and the program, right before a draw
  // of vertices of this layout.
  bool PrepareDraw(const GlVertexDeclaration& layout);
  // For the draw combinations: what each texture and program is, and each
  // draw as it is made (after PrepareDraw, with the stride of its vertices).
  void NoteTexture(GLuint texture, uint32_t width, uint32_t height, uint32_t levels, TexelLayout layout,
                   bool renderTarget);
  void NotePassProgram(GLuint program, GlPassIdentity identity) { log.NotePassProgram(program, std::move(identity)); }
  void NoteDraw(uint32_t stride);
  // The program linked from these sources, if one still lives.
  std::shared_ptr<GlLinkedProgram> FindLinkedProgram(const std::string& sources);
  void KeepLinkedProgram(const std::string& sources, const std::shared_ptr<GlLinkedProgram>& program);
  void AddWarmUpEffect(GlWarmUpEffect* effect);
  void RemoveWarmUpEffect(GlWarmUpEffect* effect);
  // Names about to be deleted: forget any binding the caches hold.
  void ForgetTexture(GLuint texture);
  void ForgetSampler(GLuint sampler) { cache.ForgetSampler(sampler); }
  void ForgetProgram(GLuint program);
  void ForgetVertexArray(GLuint vao) { cache.ForgetVertexArray(vao); }
  // A framebuffer about to go: it owes no clear any more.
  void ForgetFramebuffer(const GlFramebuffer& target);
  // Before a target's texture is read: what was drawn on it since the last
  // resolve, into the texture (nothing without multisampling).
  void ResolveSamples(GlFramebuffer& target);

 private:
  // The picture and its levels copied into a new texture on this thread.
  std::shared_ptr<Texture> CopyIntoTexture(const ImageData& image, std::span<const ImageData> levels,
                                           TexelLayout layout);
  TexelLayout LayoutFor(const ImageData& image) const;
  bool CreateFramebuffer(GlFramebuffer& target, uint32_t width, uint32_t height);
  void GrowDepth(uint32_t width, uint32_t height);
  void BindFramebuffer(GlFramebuffer& target);
  GlFramebuffer& CurrentTarget() const { return static_cast<const GlSurface*>(renderTarget.get())->Target(); }
  // The clear of the current target's top-left pixels, on the GPU.
  void ClearTopLeftNow(uint32_t colour, uint32_t width, uint32_t height);
  // The clears of part of a target skipped while discarding, each target's
  // merged into one: what the target held outside them was already what
  // the clear gives, or the caller could not rely on the clear alone.
  void ClearWhatIsOwed();
  bool DrawChangesNothing(uint32_t vertexCount, const void* vertices, uint32_t stride) const;
  // What a warm-up draws into and with, made on its first draw.
  struct WarmUpScratch {
    GlFramebuffer target;
    GLuint depth = 0;
    std::unordered_map<std::string, GLuint> textures;
    std::unordered_map<std::string, std::shared_ptr<VertexDeclaration>> layouts;
  };
  void MakeWarmUpScratch(WarmUpScratch& scratch);
  // The partial clears and the resolve the driver draws with programs of its own.
  void WarmUpDriverDraws(GlFramebuffer& scratch);
  void ReleaseWarmUpScratch(WarmUpScratch& scratch);
  // One combination with one effect into the scratch target; false when
  // the effect has no such pass.
  bool DrawForWarmUp(const DrawCombination& combination, GlWarmUpEffect& effect, WarmUpScratch& scratch);
  GLuint ScratchTexture(const std::string& kind, std::unordered_map<std::string, GLuint>& made);
  // Waits until the frame presented before this one is drawn, then marks
  // this one: the frame loop stays at most one frame ahead.
  void WaitForFrameBeforeLast();

  std::unique_ptr<GlContext> context;
  std::shared_ptr<GlShared> shared;
  std::atomic<bool> greyNarrow{true};  // read by the asset workers too
  // Made with the device where its context can share; gone before the
  // context.
  std::unique_ptr<GlTextureUploader> uploader;
  bool clipControl = false;
  bool inScene = false;
  bool forceAllStates = false;
  bool discarding = false;
  // After discarding: the next draw applies every state and the block.
  bool reapplyAll = false;
  std::vector<GlFramebuffer*> owingClears;

  GlFramebuffer backBuffer;
  // The window's framebuffer has an alpha channel (a visual may): Present
  // makes it opaque.
  bool windowKeepsAlpha = false;
  std::shared_ptr<Surface> backBufferSurface;
  std::shared_ptr<Surface> renderTarget;
  GLuint depthBuffer = 0;
  uint32_t depthWidth = 0;
  uint32_t depthHeight = 0;
  uint32_t samplesPerPixel = 0;
  GlMultisample multisample;

  GlStateCache cache;
  std::shared_ptr<VertexDeclaration> declaration;
  std::shared_ptr<VertexDeclaration> meshFormat;
  GlStreamBuffer stream;
  GLuint activeProgram = 0;
  bool alphaFollowsVertex = false;

  GlWarmUpLog log;
  std::vector<GlWarmUpEffect*> warmUpEffects;
  std::unordered_map<std::string, std::weak_ptr<GlLinkedProgram>> linkedPrograms;

  GLsync lastFrameDone = nullptr;
  GlReadbackRing readbacks;
};

}  // namespace gfx
