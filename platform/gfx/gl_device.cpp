#include "platform/gfx/gl_device.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/gfx/gl_device_impl.h"
#include "platform/gfx/mip_levels.h"

namespace gfx {
namespace {

#ifndef NDEBUG
// Shader compiler messages are reported with the effect's name instead.
void GLAPIENTRY ReportGlMessage(GLenum source, GLenum type, GLuint, GLenum severity, GLsizei, const GLchar* message,
                                const void*) {
  if (source == GL_DEBUG_SOURCE_SHADER_COMPILER) return;
  if (type == GL_DEBUG_TYPE_ERROR || severity == GL_DEBUG_SEVERITY_HIGH) std::fprintf(stderr, "GL: %s\n", message);
}
#endif

GLenum BlendFactor(uint32_t value) {
  switch (static_cast<Blend>(value)) {
    case Blend::Zero: return GL_ZERO;
    case Blend::One: return GL_ONE;
    case Blend::SrcAlpha: return GL_SRC_ALPHA;
    case Blend::InvSrcAlpha: return GL_ONE_MINUS_SRC_ALPHA;
  }
  return GL_ONE;
}

constexpr size_t kStreamCapacity = size_t{1} << 20;

// Several devices may live at once (tests make one per clip path): each
// entry point makes its own context current when another one is.
thread_local GlDevice* currentDevice = nullptr;

// Waits however long the fence takes (a 2048 x 2048 picture, a slow frame),
// then lets it go: GL_ALREADY_SIGNALED or GL_CONDITION_SATISFIED, or
// GL_WAIT_FAILED.
GLenum WaitForAndDelete(GLsync fence, GLbitfield flags) {
  GLenum wait = GL_TIMEOUT_EXPIRED;
  while (wait == GL_TIMEOUT_EXPIRED) wait = glClientWaitSync(fence, flags, 100000000);
  glDeleteSync(fence);
  return wait;
}

}  // namespace

// --- stream buffer ---

bool GlStreamBuffer::Init(size_t size) {
  glGenBuffers(1, &buffer);
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(size), nullptr, GL_STREAM_DRAW);
  capacity = size;
  head = 0;
  return buffer != 0;
}

void GlStreamBuffer::Release() {
  if (buffer) glDeleteBuffers(1, &buffer);
  buffer = 0;
}

uint32_t GlStreamBuffer::Write(const void* data, size_t size, uint32_t stride) {
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  size_t offset = (head + stride - 1) / stride * stride;
  if (offset + size > capacity) {
    // Orphan: the driver keeps the old storage for draws still in flight.
    while (size > capacity) capacity *= 2;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
    offset = 0;
  }
  void* target = glMapBufferRange(GL_ARRAY_BUFFER, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(size),
                                  GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_RANGE_BIT | GL_MAP_UNSYNCHRONIZED_BIT);
  if (target) {
    std::memcpy(target, data, size);
    glUnmapBuffer(GL_ARRAY_BUFFER);
  } else {
    glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(size), data);
  }
  head = offset + size;
  return static_cast<uint32_t>(offset / stride);
}

// --- device ---

GlDevice::GlDevice(std::unique_ptr<GlContext> glContext, uint32_t width, uint32_t height, bool allowClipControl,
                   uint32_t samples)
    : context(std::move(glContext)),
      shared(std::make_shared<GlShared>()),
      clipControl(allowClipControl),
      samplesPerPixel(samples) {
  shared->device = this;
  backBuffer.width = width;
  backBuffer.height = height;
}

GlDevice::~GlDevice() {
  uploader.reset();
  EnsureCurrent();
  if (lastFrameDone) glDeleteSync(lastFrameDone);
  for (Readback& r : readbacks) {
    if (r.fence) glDeleteSync(r.fence);
    if (r.buffer) glDeleteBuffers(1, &r.buffer);
  }
  declaration.reset();
  meshFormat.reset();
  renderTarget.reset();
  backBufferSurface.reset();
  GlMultisample::Release(backBuffer);
  if (backBuffer.fbo) glDeleteFramebuffers(1, &backBuffer.fbo);
  if (backBuffer.colour) glDeleteTextures(1, &backBuffer.colour);
  if (depthBuffer) glDeleteRenderbuffers(1, &depthBuffer);
  multisample.ReleaseDepth();
  if (blockBuffer) glDeleteBuffers(1, &blockBuffer);
  stream.Release();
  shared->device = nullptr;
  context.reset();
  if (currentDevice == this) currentDevice = nullptr;
}

bool GlDevice::Init(std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  currentDevice = this;  // the context was made current with its creation
  if (const char* force = std::getenv("KELVANE_FORCE_STATES"); force && *force && *force != '0') forceAllStates = true;
  const int version = epoxy_gl_version();
  if (version < 33) return fail("OpenGL " + std::to_string(version / 10) + "." + std::to_string(version % 10) +
                                " is below the 3.3 this program needs");
  if (backBuffer.width == 0 || backBuffer.height == 0) return fail("empty back buffer size");
#ifndef NDEBUG
  if (version >= 43 || epoxy_has_gl_extension("GL_KHR_debug")) {
    glEnable(GL_DEBUG_OUTPUT);
    glEnable(GL_DEBUG_OUTPUT_SYNCHRONOUS);
    glDebugMessageCallback(ReportGlMessage, nullptr);
  }
#endif
  // Depth only: the generated vertex stage flips y itself (see glsl_generator.cpp).
  clipControl = clipControl && (version >= 45 || epoxy_has_gl_extension("GL_ARB_clip_control"));
  if (clipControl) glClipControl(GL_LOWER_LEFT, GL_ZERO_TO_ONE);

  if (!multisample.Init(samplesPerPixel, error)) return false;
  glGenRenderbuffers(1, &depthBuffer);
  GrowDepth(backBuffer.width, backBuffer.height);
  if (!CreateFramebuffer(backBuffer, backBuffer.width, backBuffer.height))
    return fail("cannot make a " + std::to_string(backBuffer.width) + " x " + std::to_string(backBuffer.height) +
                " back buffer");
  backBufferSurface = std::make_shared<GlSurface>(nullptr, &backBuffer);
  renderTarget = backBufferSurface;
  BindFramebuffer(backBuffer);

  glGenBuffers(1, &blockBuffer);
  glBindBuffer(GL_UNIFORM_BUFFER, blockBuffer);
  glBufferData(GL_UNIFORM_BUFFER, sizeof(DeviceBlock), nullptr, GL_DYNAMIC_DRAW);
  glBindBufferBase(GL_UNIFORM_BUFFER, 0, blockBuffer);
  if (!stream.Init(kStreamCapacity)) return fail("cannot make the stream vertex buffer");

  glDepthFunc(GL_LEQUAL);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  // A layout without colour reads opaque white, as fixed-function vertices do.
  glVertexAttrib4f(kAttribColour, 1.0f, 1.0f, 1.0f, 1.0f);
  for (uint32_t i = 0; i < kRenderStateCount; ++i)
    ApplyState(static_cast<RenderState>(i), applied.Get(static_cast<RenderState>(i)));
  meshFormat = CreateVertexDeclaration(MeshElements());
  if (std::unique_ptr<GlContext> loaderContext = context->CreateShared()) {
    uploader = std::make_unique<GlTextureUploader>(std::move(loaderContext));
    if (!uploader->Running()) uploader.reset();
  }
  return meshFormat != nullptr;
}


void GlDevice::EnsureCurrent() {
  if (currentDevice == this || !context) return;
  context->MakeCurrent();
  currentDevice = this;
}

bool GlDevice::CreateFramebuffer(GlFramebuffer& target, uint32_t width, uint32_t height) {
  target.width = width;
  target.height = height;
  glGenTextures(1, &target.colour);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, target.colour);
  unitTextures[0] = target.colour;
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, static_cast<GLsizei>(width), static_cast<GLsizei>(height), 0, GL_RGBA,
               GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  glGenFramebuffers(1, &target.fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target.colour, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBuffer);
  bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  if (multisample.On()) complete = multisample.Attach(target) && complete;
  const auto* current = static_cast<const GlSurface*>(renderTarget.get());
  glBindFramebuffer(GL_FRAMEBUFFER, current ? current->Target().fbo : target.fbo);
  return complete;
}

void GlDevice::GrowDepth(uint32_t width, uint32_t height) {
  if (width <= depthWidth && height <= depthHeight) return;
  depthWidth = std::max(depthWidth, width);
  depthHeight = std::max(depthHeight, height);
  // New storage for the same renderbuffer: every framebuffer keeps it attached.
  glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, static_cast<GLsizei>(depthWidth),
                        static_cast<GLsizei>(depthHeight));
  multisample.GrowDepth(depthWidth, depthHeight);
}

void GlDevice::BindFramebuffer(GlFramebuffer& target) {
  glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
  target.samples.unresolved = true;
  glViewport(0, 0, static_cast<GLsizei>(target.width), static_cast<GLsizei>(target.height));
  block.target[0] = static_cast<float>(target.width);
  block.target[1] = static_cast<float>(target.height);
  block.target[2] = 1.0f / static_cast<float>(target.width);
  block.target[3] = 1.0f / static_cast<float>(target.height);
  blockDirty = true;
}

bool GlDevice::BeginScene() {
  EnsureCurrent();
  if (inScene) return false;
  inScene = true;
  return true;
}

void GlDevice::EndScene() { inScene = false; }

void GlDevice::Clear(uint32_t flags, uint32_t colour, float depth) {
  EnsureCurrent();
  if (discarding) return;
  GLbitfield mask = 0;
  const bool alphaOnly = (flags & kClearAlpha) && !(flags & kClearTarget);
  if (flags & (kClearTarget | kClearAlpha)) {
    glClearColor(static_cast<float>((colour >> 16) & 0xFF) / 255.0f, static_cast<float>((colour >> 8) & 0xFF) / 255.0f,
                 static_cast<float>(colour & 0xFF) / 255.0f, static_cast<float>(colour >> 24) / 255.0f);
    mask |= GL_COLOR_BUFFER_BIT;
    if (alphaOnly) glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
  }
  const bool depthMasked = !applied.Get(RenderState::ZWriteEnable);
  if (flags & kClearDepth) {
    glClearDepth(static_cast<double>(depth));
    // A clear writes depth whatever the write state is.
    if (depthMasked) glDepthMask(GL_TRUE);
    mask |= GL_DEPTH_BUFFER_BIT;
  }
  if (mask) glClear(mask);
  if (alphaOnly) glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  if ((flags & kClearDepth) && depthMasked) glDepthMask(GL_FALSE);
}

void GlDevice::ClearTopLeft(uint32_t colour, uint32_t width, uint32_t height) {
  EnsureCurrent();
  if (discarding) return;
  const GlFramebuffer& target = static_cast<const GlSurface*>(renderTarget.get())->Target();
  // Covering the whole target it is the plain clear, which the driver does fastest.
  if (width >= target.width && height >= target.height) return Clear(kClearTarget, colour, 0.0f);
  // Row 0 of the storage is the top row (see Present), so the scissor box starts at 0, 0.
  glEnable(GL_SCISSOR_TEST);
  glScissor(0, 0, static_cast<GLsizei>(std::min(width, target.width)),
            static_cast<GLsizei>(std::min(height, target.height)));
  Clear(kClearTarget, colour, 0.0f);
  glDisable(GL_SCISSOR_TEST);
}

// Without a bound the frame loop runs ahead of the GPU by as many frames as
// the driver queues. llvmpipe keeps every pass of the queued frames binned
// (tens of MB while the loading screen's cheap frames race ahead), and on a
// screen the picture would trail the input by that many frames.
void GlDevice::WaitForFrameBeforeLast() {
  if (lastFrameDone) WaitForAndDelete(lastFrameDone, 0);
  lastFrameDone = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  glFlush();
}

void GlDevice::Present() {
  EnsureCurrent();
  if (discarding) return;
  if (!context->HasWindow()) {
    WaitForFrameBeforeLast();
    return;
  }
  int width = 0, height = 0;
  context->GetDrawableSize(&width, &height);
  ResolveSamples(backBuffer);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, GlMultisample::ReadFramebuffer(backBuffer));
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  // Row 0 of the back buffer is the top; the window's row 0 is its bottom.
  const bool sameSize = width == static_cast<int>(backBuffer.width) && height == static_cast<int>(backBuffer.height);
  glBlitFramebuffer(0, 0, static_cast<GLint>(backBuffer.width), static_cast<GLint>(backBuffer.height), 0, height,
                    width, 0, GL_COLOR_BUFFER_BIT, sameSize ? GL_NEAREST : GL_LINEAR);
  context->SwapWindow();
  WaitForFrameBeforeLast();
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<const GlSurface*>(renderTarget.get())->Target().fbo);
}

std::shared_ptr<Surface> GlDevice::GetRenderTarget(uint32_t index) {
  return index == 0 ? renderTarget : nullptr;
}

bool GlDevice::SetRenderTarget(uint32_t index, const std::shared_ptr<Surface>& surface) {
  EnsureCurrent();
  if (index != 0) return false;
  auto* target = dynamic_cast<GlSurface*>(surface.get());
  if (!target) return false;
  if (surface != renderTarget) {
    renderTarget = surface;
    BindFramebuffer(target->Target());
  }
  return true;
}

bool GlDevice::StretchRect(const std::shared_ptr<Surface>& source, const std::shared_ptr<Surface>& destination) {
  EnsureCurrent();
  auto* from = dynamic_cast<GlSurface*>(source.get());
  auto* to = dynamic_cast<GlSurface*>(destination.get());
  if (!from || !to || from->Width() != to->Width() || from->Height() != to->Height()) return false;
  const auto w = static_cast<GLint>(from->Width()), h = static_cast<GLint>(from->Height());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, from->Target().fbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to->Target().fbo);
  // Sample for sample when multisampled: the copy is resolved with the rest.
  glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  to->Target().samples.unresolved = true;
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<const GlSurface*>(renderTarget.get())->Target().fbo);
  return true;
}

namespace {

bool Consistent(const ImageData& image) {
  return image.width && image.height && image.rgba.size() == size_t{image.width} * image.height * 4;
}

}  // namespace

TexelLayout GlDevice::LayoutFor(const ImageData& image) const {
  return greyNarrow ? LayoutOf(image) : TexelLayout::Rgba;
}

std::shared_ptr<Texture> GlDevice::CopyIntoTexture(const ImageData& image, std::span<const ImageData> levels,
                                                   TexelLayout layout) {
  const GlMadeTexture made = MakeTextureWithMips(image, levels, layout);
  unitTextures[0] = made.name;
  return std::make_shared<GlTexture>(shared, made.name, image.width, image.height, made.levels, made.layout, 0);
}

std::shared_ptr<Texture> GlDevice::CreateTexture(const ImageData& image) {
  EnsureCurrent();
  if (!Consistent(image)) return nullptr;
  return CopyIntoTexture(image, BuildMipLevels(image), LayoutFor(image));
}

namespace {

// Made on the loader thread when the device has one; otherwise the picture
// and its levels, filtered on the asking thread, wait to be copied in.
struct GlPendingTexture : PendingTexture {
  std::future<GlTextureUploader::Result> made;
  ImageData image;
  std::vector<ImageData> levels;
  TexelLayout layout = TexelLayout::Rgba;
};

}  // namespace

std::unique_ptr<PendingTexture> GlDevice::CreateTextureAhead(ImageData&& image) {
  if (!Consistent(image)) return nullptr;
  auto pending = std::make_unique<GlPendingTexture>();
  // Filtered here, on the asking thread (an asset worker).
  pending->levels = BuildMipLevels(image);
  pending->layout = LayoutFor(image);
  if (uploader)
    pending->made = uploader->Submit(std::move(image), std::move(pending->levels), pending->layout);
  else
    pending->image = std::move(image);
  return pending;
}

std::shared_ptr<Texture> GlDevice::FinishTexture(PendingTexture& pending) {
  EnsureCurrent();
  auto* gl = dynamic_cast<GlPendingTexture*>(&pending);
  if (!gl) return nullptr;
  if (!gl->made.valid()) {
    if (!Consistent(gl->image)) return nullptr;  // finished already
    std::shared_ptr<Texture> texture = CopyIntoTexture(gl->image, gl->levels, gl->layout);
    gl->image = {};
    gl->levels = {};
    return texture;
  }
  const GlTextureUploader::Result made = gl->made.get();
  if (!made.texture.name) return nullptr;
  // The other context's work is done on the device before this one uses it.
  WaitForAndDelete(made.fence, 0);
  return std::make_shared<GlTexture>(shared, made.texture.name, made.width, made.height, made.texture.levels,
                                     made.texture.layout, 0);
}

std::shared_ptr<Texture> GlDevice::CreateRenderTarget(uint32_t width, uint32_t height, PixelFormat) {
  EnsureCurrent();
  if (width == 0 || height == 0) return nullptr;
  GrowDepth(width, height);
  GlFramebuffer target;
  const bool complete = CreateFramebuffer(target, width, height);
  auto texture = std::make_shared<GlTexture>(shared, target.colour, width, height, 1, TexelLayout::Rgba, target.fbo);
  texture->Target().samples = target.samples;
  return complete ? texture : nullptr;
}

std::shared_ptr<VertexDeclaration> GlDevice::CreateVertexDeclaration(std::span<const VertexElement> elements) {
  EnsureCurrent();
  if (!IsValidDeclaration(elements)) return nullptr;
  GLuint vao = 0;
  glGenVertexArrays(1, &vao);
  return std::make_shared<GlVertexDeclaration>(shared, elements, vao);
}

void GlDevice::SetVertexDeclaration(const std::shared_ptr<VertexDeclaration>& newDeclaration) {
  if (newDeclaration == declaration) return;
  if (newDeclaration && !dynamic_cast<GlVertexDeclaration*>(newDeclaration.get())) return;
  declaration = newDeclaration;
}

void GlDevice::UseMeshFormat() { declaration = meshFormat; }

void GlDevice::SetRenderState(RenderState state, uint32_t value) { pending.Set(state, value); }

uint32_t GlDevice::GetRenderState(RenderState state) const { return pending.Get(state); }

void GlDevice::ApplyState(RenderState state, uint32_t value) {
  switch (state) {
    case RenderState::ZEnable:
      value ? glEnable(GL_DEPTH_TEST) : glDisable(GL_DEPTH_TEST);
      break;
    case RenderState::ZWriteEnable:
      glDepthMask(value ? GL_TRUE : GL_FALSE);
      break;
    case RenderState::AlphaBlendEnable:
      value ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
      break;
    case RenderState::SrcBlend:
    case RenderState::DestBlend:
      glBlendFunc(BlendFactor(pending.Get(RenderState::SrcBlend)), BlendFactor(pending.Get(RenderState::DestBlend)));
      break;
    case RenderState::AlphaTestEnable:
      block.alphaTest[0] = value ? 1.0f : 0.0f;
      blockDirty = true;
      break;
    case RenderState::AlphaFunc:
      block.alphaTest[1] = static_cast<float>(value);
      blockDirty = true;
      break;
    case RenderState::AlphaRef:
      block.alphaTest[2] = static_cast<float>(value);
      blockDirty = true;
      break;
    case RenderState::CullMode:
      if (static_cast<Cull>(value) == Cull::None) {
        glDisable(GL_CULL_FACE);
      } else {
        // With y flipped, what is clockwise on the target is counter-clockwise,
        // front-facing, to GL.
        glEnable(GL_CULL_FACE);
        glCullFace(static_cast<Cull>(value) == Cull::CW ? GL_FRONT : GL_BACK);
      }
      break;
    case RenderState::FillMode:
      glPolygonMode(GL_FRONT_AND_BACK, static_cast<Fill>(value) == Fill::Wireframe ? GL_LINE : GL_FILL);
      break;
    case RenderState::Lighting:
      break;
  }
}

void GlDevice::ApplyStates(bool all) {
  if (!all && pending.Word() == applied.Word()) return;
  for (uint32_t i = 0; i < kRenderStateCount; ++i) {
    const auto state = static_cast<RenderState>(i);
    const uint32_t value = pending.Get(state);
    if (all || value != applied.Get(state)) ApplyState(state, value);
  }
  applied = pending;
}

void GlDevice::SetDiscard(bool discard) {
  // Nothing reached GL while discarding, so the caches still tell the truth;
  // applying everything once more costs one draw's worth and leaves no doubt.
  if (discarding && !discard) reapplyAll = true;
  discarding = discard;
}

void GlDevice::UseProgram(GLuint program) {
  activeProgram = program;
  alphaFollowsVertex = false;
  if (program && program != boundProgram) {
    glUseProgram(program);
    boundProgram = program;
  }
}

void GlDevice::BindTexture(uint32_t unit, GLuint texture, GLuint sampler) {
  if (unit >= kMaxTextureUnits) return;
  if (unitTextures[unit] == texture && unitSamplers[unit] == sampler) return;
  glActiveTexture(GL_TEXTURE0 + unit);
  if (unitTextures[unit] != texture) glBindTexture(GL_TEXTURE_2D, texture);
  if (unitSamplers[unit] != sampler) glBindSampler(unit, sampler);
  unitTextures[unit] = texture;
  unitSamplers[unit] = sampler;
}

void GlDevice::BindVertexArray(GLuint vao) {
  if (vao == boundVao) return;
  glBindVertexArray(vao);
  boundVao = vao;
}

bool GlDevice::PrepareDraw() {
  if (discarding || !activeProgram) return false;
  const bool all = forceAllStates || reapplyAll;
  ApplyStates(all);
  if (blockDirty || all) {
    glBindBuffer(GL_UNIFORM_BUFFER, blockBuffer);
    glBufferSubData(GL_UNIFORM_BUFFER, 0, sizeof block, &block);
    blockDirty = false;
  }
  reapplyAll = false;
  return true;
}

bool GlDevice::DrawChangesNothing(uint32_t vertexCount, const void* vertices, uint32_t stride) const {
  if (!alphaFollowsVertex) return false;
  // With every pixel's alpha 0: a failing alpha test drops it, and source
  // alpha blending weighs it by 0, colour and alpha alike.
  const bool alphaTestDrops = pending.Get(RenderState::AlphaTestEnable) &&
                              pending.Get(RenderState::AlphaFunc) == static_cast<uint32_t>(Compare::GreaterEqual) &&
                              pending.Get(RenderState::AlphaRef) >= 1;
  const bool blendKeeps = pending.Get(RenderState::AlphaBlendEnable) &&
                          pending.Get(RenderState::SrcBlend) == static_cast<uint32_t>(Blend::SrcAlpha) &&
                          pending.Get(RenderState::DestBlend) == static_cast<uint32_t>(Blend::InvSrcAlpha);
  const bool depthKept = !pending.Get(RenderState::ZEnable) || !pending.Get(RenderState::ZWriteEnable);
  if (!(alphaTestDrops || (blendKeeps && depthKept))) return false;
  uint32_t colourOffset = 0;
  bool hasColour = false;
  for (const VertexElement& e : declaration->Elements()) {
    if (e.usage == VertexUsage::Colour && e.usageIndex == 0) {
      colourOffset = e.offset;
      hasColour = true;
    }
  }
  if (!hasColour) return false;  // a layout without colour reads opaque white
  const auto* bytes = static_cast<const uint8_t*>(vertices);
  for (uint32_t i = 0; i < vertexCount; ++i) {
    uint32_t colour = 0;
    std::memcpy(&colour, bytes + size_t{i} * stride + colourOffset, sizeof colour);
    if (colour >> 24) return false;
  }
  return true;
}

void GlDevice::DrawPrimitiveUP(PrimitiveType type, uint32_t primitiveCount, const void* vertices, uint32_t stride) {
  EnsureCurrent();
  if (primitiveCount == 0 || !vertices || stride == 0 || !declaration) return;
  const bool list = type == PrimitiveType::TriangleList;
  const uint32_t count = list ? primitiveCount * 3 : primitiveCount + 2;
  if (DrawChangesNothing(count, vertices, stride)) return;
  if (!PrepareDraw()) return;
  NoteDraw(stride);
  const uint32_t first = stream.Write(vertices, size_t{count} * stride, stride);
  auto* layout = static_cast<GlVertexDeclaration*>(declaration.get());
  BindVertexArray(layout->Vao());
  if (layout->ConfiguredStride() != stride) layout->Configure(stream.Buffer(), stride);
  glDrawArrays(list ? GL_TRIANGLES : GL_TRIANGLE_STRIP, static_cast<GLint>(first), static_cast<GLsizei>(count));
}

void GlDevice::ForgetTexture(GLuint texture) {
  textureKinds.erase(texture);
  for (GLuint& t : unitTextures)
    if (t == texture) t = 0;
}

void GlDevice::ForgetSampler(GLuint sampler) {
  for (GLuint& s : unitSamplers)
    if (s == sampler) s = 0;
}

void GlDevice::ForgetProgram(GLuint program) {
  passPrograms.erase(program);
  // A later program may get the same name.
  std::erase_if(warmedUp, [program](const auto& warmed) { return warmed.first == program; });
  if (boundProgram == program) boundProgram = 0;
  if (activeProgram == program) activeProgram = 0;
}

void GlDevice::ForgetVertexArray(GLuint vao) {
  if (boundVao == vao) boundVao = 0;
}

// --- readback ---

bool GlDevice::ReadBackBuffer(uint8_t* rgba) {
  EnsureCurrent();
  if (!rgba) return false;
  glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
  ResolveSamples(backBuffer);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, GlMultisample::ReadFramebuffer(backBuffer));
  glReadPixels(0, 0, static_cast<GLsizei>(backBuffer.width), static_cast<GLsizei>(backBuffer.height), GL_RGBA,
               GL_UNSIGNED_BYTE, rgba);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<const GlSurface*>(renderTarget.get())->Target().fbo);
  return true;
}

bool GlDevice::RequestBackBufferRead() {
  EnsureCurrent();
  if (pendingReadbacks == kReadbacks) return false;
  Readback& r = readbacks[(oldestReadback + pendingReadbacks) % kReadbacks];
  if (!r.buffer) {
    glGenBuffers(1, &r.buffer);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, r.buffer);
    glBufferData(GL_PIXEL_PACK_BUFFER, static_cast<GLsizeiptr>(ReadBytes()), nullptr, GL_STREAM_READ);
  }
  glBindBuffer(GL_PIXEL_PACK_BUFFER, r.buffer);
  ResolveSamples(backBuffer);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, GlMultisample::ReadFramebuffer(backBuffer));
  glReadPixels(0, 0, static_cast<GLsizei>(backBuffer.width), static_cast<GLsizei>(backBuffer.height), GL_RGBA,
               GL_UNSIGNED_BYTE, nullptr);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<const GlSurface*>(renderTarget.get())->Target().fbo);
  glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
  r.fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  ++pendingReadbacks;
  return true;
}

bool GlDevice::CollectBackBufferRead(uint8_t* rgba) {
  EnsureCurrent();
  if (pendingReadbacks == 0 || !rgba) return false;
  Readback& r = readbacks[oldestReadback];
  const GLenum wait = WaitForAndDelete(r.fence, GL_SYNC_FLUSH_COMMANDS_BIT);
  r.fence = nullptr;
  oldestReadback = (oldestReadback + 1) % kReadbacks;
  --pendingReadbacks;
  if (wait == GL_WAIT_FAILED) return false;
  const size_t size = ReadBytes();
  glBindBuffer(GL_PIXEL_PACK_BUFFER, r.buffer);
  const void* pixels = glMapBufferRange(GL_PIXEL_PACK_BUFFER, 0, static_cast<GLsizeiptr>(size), GL_MAP_READ_BIT);
  if (pixels) std::memcpy(rgba, pixels, size);
  glUnmapBuffer(GL_PIXEL_PACK_BUFFER);
  glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
  return pixels != nullptr;
}

void GlDevice::Finish() {
  EnsureCurrent();
  glFinish();
}

// --- creation ---

std::unique_ptr<Device> CreateHeadlessDevice(const HeadlessOptions& options, std::string* error) {
  std::unique_ptr<GlContext> context = CreateHeadlessContext(error);
  if (!context) return nullptr;
  auto device = std::make_unique<GlDevice>(std::move(context), options.width, options.height, options.useClipControl,
                                           options.samples);
  if (!device->Init(error)) return nullptr;
  return device;
}

}  // namespace gfx
