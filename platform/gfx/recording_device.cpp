/*
 * Stands in for a GPU device by turning calls into RecordedCall entries in one ordered list, while
 * keeping just enough state (render states, target, declaration, scene and discard flags) for
 * callers to read back what they set. Textures, surfaces and declarations carry labels that the
 * LabelOf overloads find by dynamic_cast, so log lines can name them. Effects and meshes hold a
 * plain reference to the device and log into the same list, which keeps the order across objects;
 * the device must therefore outlive them. Creation and binding calls are recorded before their
 * arguments are checked, so refused ones show up too.
 */
#include "platform/gfx/recording_device.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/gfx/effect_base.h"
#include "platform/gfx/effect_errors.h"
#include "platform/gfx/effect_parser.h"
#include "platform/gfx/mip_levels.h"

namespace gfx {
namespace {

// %g keeps six significant digits and drops trailing zeros, so 0.5 reads "0.5" and 1.0 reads "1".
// Where the exact bits matter, as in SetFloat, they are also stored in the entry's data.
std::string Number(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
  return text;
}

// Padded to eight digits, so 0xFF reads "0x000000FF"; that is 10 characters and a terminator,
// which fit in the buffer.
std::string Hex(uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", value);
  return text;
}

std::string StateValueName(RenderState state, uint32_t value) {
  const std::span<const char* const> names = RenderStateValueNames(state);
  // A boolean state counts any nonzero value as on, so 5 is looked up as 1. Only the logged text
  // is folded this way; the caller stores the value it was given. Values past the end of the name
  // list are printed as numbers.
  if (IsBooleanState(state)) value = value ? 1 : 0;
  return value < names.size() ? std::string(names[value]) : std::to_string(value);
}

// Copies the bytes, because the caller's memory may be gone or changed by the time the log is
// read. A null pointer gives an empty vector whatever the size.
std::vector<uint8_t> Bytes(const void* data, size_t size) {
  const auto* p = static_cast<const uint8_t*>(data);
  return p ? std::vector<uint8_t>(p, p + size) : std::vector<uint8_t>{};
}

class RecordingTexture;

// Holds its texture by shared_ptr, so the texture lives as long as a surface of it is in use. The
// texture keeps no pointer back, so there is no ownership cycle. The back buffer has no texture
// and returns null.
class RecordingSurface : public Surface {
 public:
  RecordingSurface(uint32_t w, uint32_t h, std::string surfaceLabel, std::shared_ptr<Texture> owner)
      : Surface(w, h), label(std::move(surfaceLabel)), texture(std::move(owner)) {}
  std::shared_ptr<Texture> GetTexture() const override { return texture; }

  const std::string label;

 private:
  std::shared_ptr<Texture> texture;
};

class RecordingTexture : public Texture {
 public:
  RecordingTexture(uint32_t w, uint32_t h, uint32_t levels, bool target, std::string textureLabel)
      : Texture(w, h, levels, target), label(std::move(textureLabel)) {}
  // Only level 0 of a render target has a surface. Each call makes a new object with the texture's
  // label, so two surfaces of one texture match by label and not by pointer. shared_from_this
  // needs the texture to be owned by a shared_ptr, as the device's create methods make it.
  std::shared_ptr<Surface> GetSurfaceLevel(uint32_t level) override {
    if (!IsRenderTarget() || level != 0) return nullptr;
    return std::make_shared<RecordingSurface>(Width(), Height(), label, shared_from_this());
  }

  const std::string label;
};

class RecordingDeclaration : public VertexDeclaration {
 public:
  RecordingDeclaration(std::span<const VertexElement> elements, std::string declarationLabel)
      : VertexDeclaration(elements), label(std::move(declarationLabel)) {}
  const std::string label;
};

class RecordingMesh : public Mesh {
 public:
  // Only the counts of the mesh data are kept. The format is built from the label member, as
  // meshLabel has been moved from by then; this relies on label being declared before format.
  // Creating the declaration directly adds no log entry and uses up no id.
  RecordingMesh(RecordingDevice& owner, const MeshData& data, std::string meshLabel)
      : Mesh(data.subsetCount, static_cast<uint32_t>(data.vertices.size()),
             static_cast<uint32_t>(data.attributes.size())),
        device(owner),
        label(std::move(meshLabel)),
        format(std::make_shared<RecordingDeclaration>(kMeshElements, label + " format")) {}

  void DrawSubset(uint32_t subset) override {
    if (!device.Discarding()) device.Record({"DrawSubset", {label, std::to_string(subset)}, {}});
    // The declaration changes even while discarding, so CurrentDeclaration gives the same answer
    // whether or not the draw was logged.
    device.SetDeclarationUnlogged(format);
  }

 private:
  RecordingDevice& device;
  const std::string label;
  std::shared_ptr<VertexDeclaration> format;
};

// Each override logs first and then forwards to EffectBase, which does the real parameter and pass
// handling. Logging first keeps calls the base class refuses in the list. The protected hooks
// connect the base class to the device's state block in place of GPU programs.
class RecordingEffect : public EffectBase {
 public:
  RecordingEffect(RecordingDevice& owner, std::string name, EffectDesc desc)
      : EffectBase(std::move(name), std::move(desc)), device(owner) {}

  bool SetTechnique(std::string_view technique) override {
    Log("SetTechnique", {std::string(technique)});
    return EffectBase::SetTechnique(technique);
  }
  bool SetMatrix(std::string_view parameter, const float* matrix16) override {
    // Reads 16 floats, 64 bytes, from a non-null pointer.
    Log("SetMatrix", {std::string(parameter)}, Bytes(matrix16, 16 * sizeof(float)));
    return EffectBase::SetMatrix(parameter, matrix16);
  }
  bool SetFloat(std::string_view parameter, float value) override {
    Log("SetFloat", {std::string(parameter), Number(value)}, Bytes(&value, sizeof value));
    return EffectBase::SetFloat(parameter, value);
  }
  bool SetFloatArray(std::string_view parameter, const float* values, uint32_t count) override {
    // The pointer, unless null, must give access to count floats, since all of them are copied
    // into the entry.
    Log("SetFloatArray", {std::string(parameter), std::to_string(count)}, Bytes(values, count * sizeof(float)));
    return EffectBase::SetFloatArray(parameter, values, count);
  }
  bool SetTexture(std::string_view parameter, const std::shared_ptr<Texture>& texture) override {
    Log("SetTexture", {std::string(parameter), RecordingDevice::LabelOf(texture.get())});
    return EffectBase::SetTexture(parameter, texture);
  }
  bool Begin(uint32_t* passCount) override {
    Log("Begin", {});
    return EffectBase::Begin(passCount);
  }
  bool BeginPass(uint32_t pass) override {
    Log("BeginPass", {std::to_string(pass)});
    return EffectBase::BeginPass(pass);
  }
  void EndPass() override {
    Log("EndPass", {});
    EffectBase::EndPass();
  }
  void End() override {
    Log("End", {});
    EffectBase::End();
  }

 protected:
  uint32_t ReadDeviceState(RenderState state) const override { return device.GetRenderState(state); }
  // Goes around SetRenderState so that states written by a pass show in GetRenderState without
  // adding log entries.
  void WriteDeviceState(RenderState state, uint32_t value) override { device.SetStateUnlogged(state, value); }
  // There are no GPU programs to bind, release or replace, so these hooks do nothing and report
  // success.
  bool ApplyPass(uint32_t, uint32_t) override { return true; }
  void ReleasePasses() override {}
  bool ReplacePasses(const EffectDesc&, std::string*) override { return true; }

 private:
  void Log(const char* call, std::vector<std::string> args, std::vector<uint8_t> data = {}) {
    // The effect's name becomes the first argument, so setting g_fAlpha to 0.5 on an effect named
    // fade reads "SetFloat(fade, g_fAlpha, 0.5)".
    args.insert(args.begin(), Name());
    device.Record({call, std::move(args), std::move(data)});
  }

  RecordingDevice& device;
};

}  // namespace

std::string RecordedCall::ToString() const {
  std::string text = call + "(";
  for (size_t i = 0; i < args.size(); ++i) text += (i ? ", " : "") + args[i];
  return text + ")";
}

std::vector<float> RecordedCall::Floats() const {
  // Bytes that do not fill a whole float are dropped: 10 bytes give 2 floats. The copy avoids
  // reading the byte buffer through a float pointer, and the empty check keeps null pointers away
  // from memcpy.
  std::vector<float> floats(data.size() / sizeof(float));
  if (!floats.empty()) std::memcpy(floats.data(), data.data(), floats.size() * sizeof(float));
  return floats;
}

// The back buffer surface is made directly, without a log entry or an id, and is the first render
// target. backBuffer must stay declared before renderTarget, which is initialised from it.
RecordingDevice::RecordingDevice(uint32_t backBufferWidth, uint32_t backBufferHeight)
    : backBuffer(std::make_shared<RecordingSurface>(backBufferWidth, backBufferHeight, "backbuffer", nullptr)),
      renderTarget(backBuffer) {}

RecordingDevice::~RecordingDevice() = default;

std::vector<std::string> RecordingDevice::CallStrings() const {
  std::vector<std::string> strings;
  strings.reserve(calls.size());
  for (const RecordedCall& c : calls) strings.push_back(c.ToString());
  return strings;
}

std::string RecordingDevice::LabelOf(const Surface* surface) {
  if (!surface) return "none";
  const auto* s = dynamic_cast<const RecordingSurface*>(surface);
  // "?" marks an object that is not one of this device's own types, as in the two overloads below.
  return s ? s->label : "?";
}

std::string RecordingDevice::LabelOf(const Texture* texture) {
  if (!texture) return "none";
  const auto* t = dynamic_cast<const RecordingTexture*>(texture);
  return t ? t->label : "?";
}

std::string RecordingDevice::LabelOf(const VertexDeclaration* declaration) {
  if (!declaration) return "none";
  const auto* d = dynamic_cast<const RecordingDeclaration*>(declaration);
  return d ? d->label : "?";
}

// Does not look at the discard flag; the methods that honour it test it before they call this.
void RecordingDevice::Record(RecordedCall call) { calls.push_back(std::move(call)); }

bool RecordingDevice::BeginScene() {
  Record({"BeginScene", {}, {}});
  // A second begin without an end is logged but refused, and the open scene stays open.
  if (inScene) return false;
  inScene = true;
  return true;
}

void RecordingDevice::EndScene() {
  Record({"EndScene", {}, {}});
  inScene = false;
}

void RecordingDevice::Clear(uint32_t flags, uint32_t colour, float depth) {
  if (discarding) return;
  // Flag names are joined in a fixed order, so target and depth together read "Target|Depth"
  // however the caller combined them. With none of the three set the text is "0".
  std::string what;
  if (flags & kClearTarget) what = "Target";
  if (flags & kClearDepth) what += what.empty() ? "Depth" : "|Depth";
  if (flags & kClearAlpha) what += what.empty() ? "Alpha" : "|Alpha";
  Record({"Clear", {what.empty() ? "0" : what, Hex(colour), Number(depth)}, {}});
}

void RecordingDevice::ClearTopLeft(uint32_t colour, uint32_t width, uint32_t height) {
  if (!discarding) Record({"ClearTopLeft", {Hex(colour), std::to_string(width), std::to_string(height)}, {}});
}

void RecordingDevice::Present() {
  if (!discarding) Record({"Present", {}, {}});
}

std::shared_ptr<Surface> RecordingDevice::GetRenderTarget(uint32_t index) {
  Record({"GetRenderTarget", {std::to_string(index)}, {}});
  // Only target 0 exists. The caller shares ownership of the surface, so it can hold on to it and
  // set it again later.
  return index == 0 ? renderTarget : nullptr;
}

bool RecordingDevice::SetRenderTarget(uint32_t index, const std::shared_ptr<Surface>& surface) {
  Record({"SetRenderTarget", {std::to_string(index), LabelOf(surface.get())}, {}});
  // A refused call leaves the previous target bound, so renderTarget is never null.
  if (index != 0 || !surface) return false;
  renderTarget = surface;
  return true;
}

bool RecordingDevice::StretchRect(const std::shared_ptr<Surface>& source, const std::shared_ptr<Surface>& destination) {
  Record({"StretchRect", {LabelOf(source.get()), LabelOf(destination.get())}, {}});
  // No pixels are copied; the result only tells whether both surfaces exist and have the same
  // size.
  return source && destination && source->Width() == destination->Width() &&
         source->Height() == destination->Height();
}

std::shared_ptr<Texture> RecordingDevice::CreateTexture(const ImageData& image) {
  Record({"CreateTexture", {std::to_string(image.width), std::to_string(image.height)}, {}});
  // The pixel data must be exactly four bytes per pixel, so 2 x 2 needs 16. Widening to size_t
  // first keeps the product from wrapping at 32 bits.
  if (image.width == 0 || image.height == 0 || image.rgba.size() != size_t{image.width} * image.height * 4)
    return nullptr;
  // The texture reports a full mip chain, for example 4 levels for 8 x 2, although none are built.
  // The id is taken only here, so a refused image does not use one up.
  return std::make_shared<RecordingTexture>(image.width, image.height, MipLevelCount(image.width, image.height), false,
                                            "texture#" + std::to_string(nextId++));
}

std::shared_ptr<Texture> RecordingDevice::CreateRenderTarget(uint32_t width, uint32_t height, PixelFormat) {
  Record({"CreateRenderTarget", {std::to_string(width), std::to_string(height), "A8R8G8B8"}, {}});
  if (width == 0 || height == 0) return nullptr;
  // One level, flagged as a target, which is what lets GetSurfaceLevel(0) return a surface.
  return std::make_shared<RecordingTexture>(width, height, 1, true, "target#" + std::to_string(nextId++));
}

std::shared_ptr<VertexDeclaration> RecordingDevice::CreateVertexDeclaration(std::span<const VertexElement> elements) {
  // The label is needed for the log entry, so the id is used up even when the elements are then
  // refused.
  const std::string label = "layout#" + std::to_string(nextId++);
  Record({"CreateVertexDeclaration", {label}, {}});
  if (!IsValidDeclaration(elements)) return nullptr;
  return std::make_shared<RecordingDeclaration>(elements, label);
}

std::shared_ptr<Mesh> RecordingDevice::CreateMesh(const MeshData& data) {
  const std::string label = "mesh#" + std::to_string(nextId++);
  Record({"CreateMesh", {label}, {}});
  // Each triangle has three indices and one attribute, so 2 triangles need 6 and 2. The loops
  // below then require every index to name an existing vertex and every attribute to be below
  // subsetCount.
  if (data.indices.size() != data.attributes.size() * 3) return nullptr;
  for (uint32_t i : data.indices)
    if (i >= data.vertices.size()) return nullptr;
  for (uint32_t a : data.attributes)
    if (a >= data.subsetCount) return nullptr;
  return std::make_shared<RecordingMesh>(*this, data, label);
}

std::shared_ptr<Effect> RecordingDevice::CreateEffect(std::string_view source, std::string_view name) {
  // Effects are logged by name and take no id. A parse failure is reported through
  // ReportEffectFailure and gives null, with this entry already in the list.
  Record({"CreateEffect", {std::string(name)}, {}});
  std::string error;
  std::optional<EffectDesc> desc = ParseEffect(source, name, &error);
  if (!desc) {
    ReportEffectFailure(error);
    return nullptr;
  }
  return std::make_shared<RecordingEffect>(*this, std::string(name), std::move(*desc));
}

void RecordingDevice::SetVertexDeclaration(const std::shared_ptr<VertexDeclaration>& newDeclaration) {
  Record({"SetVertexDeclaration", {LabelOf(newDeclaration.get())}, {}});
  declaration = newDeclaration;
}

// The log gets the readable name while the state block is given the raw value. Setting a state to
// the value it already has is recorded again.
void RecordingDevice::SetRenderState(RenderState state, uint32_t value) {
  Record({"SetRenderState", {RenderStateName(state), StateValueName(state, value)}, {}});
  states.Set(state, value);
}

uint32_t RecordingDevice::GetRenderState(RenderState state) const { return states.Get(state); }

void RecordingDevice::DrawPrimitiveUP(PrimitiveType type, uint32_t primitiveCount, const void* vertices,
                                      uint32_t stride) {
  if (discarding) return;
  // A list uses three vertices per triangle and a strip two more than its triangles, so 2
  // triangles take 6 or 4. Zero is handled apart because the strip rule would give 2. The caller's
  // array must hold that many vertices of stride bytes, as they are copied into the entry.
  const uint32_t vertexCount =
      primitiveCount == 0 ? 0 : type == PrimitiveType::TriangleList ? primitiveCount * 3 : primitiveCount + 2;
  Record({"DrawPrimitiveUP",
          {type == PrimitiveType::TriangleList ? "TriangleList" : "TriangleStrip", std::to_string(primitiveCount),
           std::to_string(stride)},
          Bytes(vertices, size_t{vertexCount} * stride)});
}

uint32_t RecordingDevice::BackBufferWidth() const { return backBuffer->Width(); }
uint32_t RecordingDevice::BackBufferHeight() const { return backBuffer->Height(); }
bool RecordingDevice::ReadBackBuffer(uint8_t*) { return false; }
bool RecordingDevice::RequestBackBufferRead() { return false; }
bool RecordingDevice::CollectBackBufferRead(uint8_t*) { return false; }
void RecordingDevice::SetForceAllStates(bool) {}

void RecordingDevice::SetDiscard(bool discard) {
  // Record ignores the flag, so both the switch to on and the switch back to off appear and
  // bracket the stretch with its draws left out.
  Record({"SetDiscard", {discard ? "on" : "off"}, {}});
  discarding = discard;
}

}  // namespace gfx
