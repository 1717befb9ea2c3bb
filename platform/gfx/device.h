#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/gfx/effect.h"
#include "platform/base/image_data.h"
#include "platform/base/mesh_data.h"
#include "platform/gfx/render_state.h"
#include "platform/gfx/resources.h"
#include "platform/gfx/vertex_format.h"

namespace gfx {

enum class PrimitiveType : uint32_t { TriangleList, TriangleStrip };
enum class PixelFormat : uint32_t { A8R8G8B8 };

enum ClearFlags : uint32_t {
  kClearTarget = 1u,
  kClearDepth = 2u,
  // The alpha channel of the target alone, to the colour's alpha; red,
  // green and blue keep their values. Not with kClearTarget.
  kClearAlpha = 4u,
};

// A texture being made ahead on another thread (Device::CreateTextureAhead).
class PendingTexture {
 public:
  virtual ~PendingTexture() = default;
};

// The rendering device, with the conventions the program's numbers assume:
// pixel centres at whole target coordinates, row 0 of every target and
// texture at the top, clip depth 0..1, row-major matrices, 0xAARRGGBB
// colours, and alpha test, culling (judged as seen on the target), fill mode
// and blending as fixed states.
//
// Two implementations: OpenGL (gl_device.h) and a recorder without a GPU
// (recording_device.h). Objects are reference counted; releasing the last
// reference releases the GPU object. Main thread only.
class Device {
 public:
  virtual ~Device() = default;

  // Where several devices live on one thread (the GPU tests make one per
  // clip path), the one drawn with next: a device is current once made,
  // and every call but a release expects its device to be current.
  virtual void MakeCurrent() {}

  // False while a scene is already open.
  virtual bool BeginScene() = 0;
  virtual void EndScene() = 0;
  // The whole current render target: its colour (kClearTarget, 0xAARRGGBB)
  // and/or the depth buffer (kClearDepth), whatever the write states are.
  virtual void Clear(uint32_t flags, uint32_t colour, float depth) = 0;
  // The colour of the current target's top-left width x height pixels
  // alone (clipped to the target); every other pixel and the depth buffer
  // keep their values.
  virtual void ClearTopLeft(uint32_t colour, uint32_t width, uint32_t height) = 0;
  // Shows the back buffer (windowed) or finishes the frame (headless).
  virtual void Present() = 0;

  // Render target 0 only. Getting adds a reference the caller releases by
  // dropping it. Setting none, or anything for another index, fails.
  virtual std::shared_ptr<Surface> GetRenderTarget(uint32_t index) = 0;
  virtual bool SetRenderTarget(uint32_t index, const std::shared_ptr<Surface>& surface) = 0;
  // Copies every pixel of one surface onto another of the same size, byte
  // for byte; false (nothing copied) for missing or differently sized
  // surfaces. The current render target stays.
  virtual bool StretchRect(const std::shared_ptr<Surface>& source, const std::shared_ptr<Surface>& destination) = 0;

  // RGBA8 pixels, top row first, with a full mip chain; none for an empty or
  // inconsistent image.
  virtual std::shared_ptr<Texture> CreateTexture(const ImageData& image) = 0;
  // The same texture prepared ahead: called from any thread (the one
  // exception to main-thread-only), it does there what it can of the work,
  // and on a thread of the device's own what else it can, so a large
  // picture holds up a frame as little as possible. None where the device
  // does not offer it (then CreateTexture it is); the picture is taken only
  // when it does. FinishTexture, on the main thread, waits for the result or
  // does what is left, and gives what CreateTexture would have given.
  virtual std::unique_ptr<PendingTexture> CreateTextureAhead(ImageData&& /*image*/) { return nullptr; }
  virtual std::shared_ptr<Texture> FinishTexture(PendingTexture& /*pending*/) { return nullptr; }
  // One level; drawing into it uses the shared 16-bit depth buffer, which
  // grows to the largest target.
  virtual std::shared_ptr<Texture> CreateRenderTarget(uint32_t width, uint32_t height, PixelFormat format) = 0;
  // None when an element has no attribute or overlaps the stride.
  virtual std::shared_ptr<VertexDeclaration> CreateVertexDeclaration(std::span<const VertexElement> elements) = 0;
  // Faces sorted into subsets; none when indices or attributes are out of range.
  virtual std::shared_ptr<Mesh> CreateMesh(const MeshData& data) = 0;
  // Parses and compiles an effect file; none when it does not (the reason
  // goes to stderr in debug builds).
  virtual std::shared_ptr<Effect> CreateEffect(std::string_view source, std::string_view name) = 0;

  virtual void SetVertexDeclaration(const std::shared_ptr<VertexDeclaration>& declaration) = 0;
  virtual void SetRenderState(RenderState state, uint32_t value) = 0;
  template <typename E>
    requires std::is_enum_v<E>
  void SetRenderState(RenderState state, E value) {
    SetRenderState(state, static_cast<uint32_t>(value));
  }
  virtual uint32_t GetRenderState(RenderState state) const = 0;
  // Draws from caller memory with the current declaration and pass; the
  // vertices are copied before the call returns.
  virtual void DrawPrimitiveUP(PrimitiveType type, uint32_t primitiveCount, const void* vertices,
                               uint32_t stride) = 0;

  // Back buffer readback, RGBA8 with the top row first, width * height * 4
  // bytes. Read copies at once (and waits for the GPU); Request starts a
  // copy that Collect fetches later, oldest first, so a capture can keep
  // drawing while earlier frames travel. Request fails when too many reads
  // are pending, Collect when none is.
  virtual uint32_t BackBufferWidth() const = 0;
  virtual uint32_t BackBufferHeight() const = 0;
  virtual bool ReadBackBuffer(uint8_t* rgba) = 0;
  virtual bool RequestBackBufferRead() = 0;
  virtual bool CollectBackBufferRead(uint8_t* rgba) = 0;
  // Waits until everything drawn so far is done (for timing a frame).
  virtual void Finish() = 0;

  // Skipping frames: while set, clears, draws and presents do no work on
  // the GPU, yet every state, the vertex layout, the render target and
  // every effect parameter are kept as if they had run, and resources are
  // made as ever. Once it is cleared, the next draw applies everything
  // afresh, so the frames from then on are those of a device that drew all
  // along, as long as each frame clears what it draws on before reading it.
  // A clear of part of a target (ClearTopLeft) is owed instead: when
  // discarding ends, each target gets one clear covering those it missed,
  // so what a caller knows of a target outside its partial clears holds.
  // Set and cleared between frames, outside any pass.
  virtual void SetDiscard(bool discard) = 0;

  // Warming up: a CPU rasteriser builds program variants the first time a
  // pass is drawn with a new combination of states, vertex layout and
  // texture kinds, which takes a frame far longer than the rest. WarmUp
  // draws each combination listed (lines of DrawCombination::Format), with
  // every live effect of that name, into a scratch target once, so later
  // draws find them built; a later call draws only what is new (effects
  // made since, combinations not listed before). Every state, binding and
  // target is as before, nothing drawn shows.
  // EndWarmUp marks the end of the warm-up: UnwarmedDrawCombinations then
  // gives every combination drawn that the list misses, and those first
  // drawn after the end by an effect the warm-up could not draw with.
  // Outside any pass. The recording device warms nothing and misses none.
  virtual void WarmUp(std::string_view /*combinations*/) {}
  virtual void EndWarmUp() {}
  virtual std::vector<std::string> UnwarmedDrawCombinations() const { return {}; }

  // Debug aid: apply every state before every draw instead of only the
  // changed ones, so a fault in the state cache shows as a different picture.
  virtual void SetForceAllStates(bool force) = 0;
};

}  // namespace gfx
