#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/device.h"

namespace gfx {

// One call made on a recording device or on one of its effects or meshes.
struct RecordedCall {
  std::string call;               // "SetRenderState", "DrawPrimitiveUP", "SetFloat", ...
  std::vector<std::string> args;  // readable arguments: "CullMode", "None", "g_fAlpha", "0.5"
  std::vector<uint8_t> data;      // the vertices of a draw, the floats of a matrix or array

  // "SetRenderState(CullMode, None)"; data is not part of it.
  std::string ToString() const;
  // data read as floats (a matrix, an array, or the vertex bytes).
  std::vector<float> Floats() const;
};

// A device without a GPU that keeps every call with its arguments, so the
// call sequences of the program can be checked on any machine. Objects get
// readable labels: "backbuffer", "target#2", "texture#3", "layout#1",
// "mesh#4", and effects their asset name. Effects are parsed for real, so
// techniques, pass counts and annotations behave as on the GPU; states a
// pass sets (and End restores) change GetRenderState but are not logged.
class RecordingDevice : public Device {
 public:
  explicit RecordingDevice(uint32_t backBufferWidth = 1280, uint32_t backBufferHeight = 720);
  ~RecordingDevice() override;

  const std::vector<RecordedCall>& Calls() const { return calls; }
  // Calls()[i].ToString() for every call, for compact comparisons.
  std::vector<std::string> CallStrings() const;
  void ClearCalls() { calls.clear(); }
  // The label a resource was given, "none" for null.
  static std::string LabelOf(const Surface* surface);
  static std::string LabelOf(const Texture* texture);
  static std::string LabelOf(const VertexDeclaration* declaration);

  // Device
  using Device::SetRenderState;
  bool BeginScene() override;
  void EndScene() override;
  void Clear(uint32_t flags, uint32_t colour, float depth) override;
  void ClearTopLeft(uint32_t colour, uint32_t width, uint32_t height) override;
  void Present() override;
  std::shared_ptr<Surface> GetRenderTarget(uint32_t index) override;
  bool SetRenderTarget(uint32_t index, const std::shared_ptr<Surface>& surface) override;
  bool StretchRect(const std::shared_ptr<Surface>& source, const std::shared_ptr<Surface>& destination) override;
  std::shared_ptr<Texture> CreateTexture(const ImageData& image) override;
  std::shared_ptr<Texture> CreateRenderTarget(uint32_t width, uint32_t height, PixelFormat format) override;
  std::shared_ptr<VertexDeclaration> CreateVertexDeclaration(std::span<const VertexElement> elements) override;
  std::shared_ptr<Mesh> CreateMesh(const MeshData& data) override;
  std::shared_ptr<Effect> CreateEffect(std::string_view source, std::string_view name) override;
  void SetVertexDeclaration(const std::shared_ptr<VertexDeclaration>& declaration) override;
  void SetRenderState(RenderState state, uint32_t value) override;
  uint32_t GetRenderState(RenderState state) const override;
  void DrawPrimitiveUP(PrimitiveType type, uint32_t primitiveCount, const void* vertices,
                       uint32_t stride) override;
  uint32_t BackBufferWidth() const override;
  uint32_t BackBufferHeight() const override;
  // No pixels exist: reads fail.
  bool ReadBackBuffer(uint8_t* rgba) override;
  void Finish() override {}
  bool RequestBackBufferRead() override;
  bool CollectBackBufferRead(uint8_t* rgba) override;
  void SetForceAllStates(bool force) override;
  // Recorded as "SetDiscard(on)"/"SetDiscard(off)"; clears, draws and
  // presents made meanwhile are not recorded, everything else is.
  void SetDiscard(bool discard) override;
  bool Discarding() const { return discarding; }

  // What the recording objects use to log and to apply pass states.
  void Record(RecordedCall call);
  void SetStateUnlogged(RenderState state, uint32_t value) { states.Set(state, value); }
  void SetDeclarationUnlogged(std::shared_ptr<VertexDeclaration> format) { declaration = std::move(format); }
  const std::shared_ptr<VertexDeclaration>& CurrentDeclaration() const { return declaration; }
  const std::shared_ptr<Surface>& CurrentRenderTarget() const { return renderTarget; }

 private:
  std::vector<RecordedCall> calls;
  RenderStateBlock states = RenderStateBlock::Defaults();
  std::shared_ptr<Surface> backBuffer;
  std::shared_ptr<Surface> renderTarget;
  std::shared_ptr<VertexDeclaration> declaration;
  bool inScene = false;
  bool discarding = false;
  uint32_t nextId = 1;
};

}  // namespace gfx
