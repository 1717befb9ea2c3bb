#include "platform/gfx/gl_device.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/gfx/gl_device_impl.h"
#include "platform/gfx/gl_fence.h"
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

constexpr size_t kStreamCapacity = size_t{1} << 20;

// The device whose context this thread has current: several may live at
// once (the GPU tests make one per clip path), and an object may be
// released while another is current.
thread_local GlDevice* currentDevice = nullptr;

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
  readbacks.Release();
  declaration.reset();
  meshFormat.reset();
  renderTarget.reset();
  backBufferSurface.reset();
  GlMultisample::Release(backBuffer);
  if (backBuffer.fbo) glDeleteFramebuffers(1, &backBuffer.fbo);
  if (backBuffer.colour) glDeleteTextures(1, &backBuffer.colour);
  if (depthBuffer) glDeleteRenderbuffers(1, &depthBuffer);
  cache.Release();
  multisample.ReleaseDepth();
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

  // Asked while the window's own framebuffer is still the one bound.
  if (context->HasWindow()) {
    GLint alphaBits = 0;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_BACK_LEFT, GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE,
                                          &alphaBits);
    windowKeepsAlpha = alphaBits > 0;
  }

  if (!multisample.Init(samplesPerPixel, error)) return false;
  glGenRenderbuffers(1, &depthBuffer);
  GrowDepth(backBuffer.width, backBuffer.height);
  if (!CreateFramebuffer(backBuffer, backBuffer.width, backBuffer.height))
    return fail("cannot make a " + std::to_string(backBuffer.width) + " x " + std::to_string(backBuffer.height) +
                " back buffer");
  backBufferSurface = std::make_shared<GlSurface>(nullptr, &backBuffer);
  renderTarget = backBufferSurface;
  BindFramebuffer(backBuffer);

  cache.Init();
  if (!stream.Init(kStreamCapacity)) return fail("cannot make the stream vertex buffer");

  glDepthFunc(GL_LEQUAL);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  // A layout without colour reads opaque white, as fixed-function vertices do.
  glVertexAttrib4f(kAttribColour, 1.0f, 1.0f, 1.0f, 1.0f);
  meshFormat = CreateVertexDeclaration(kMeshElements);
  if (std::unique_ptr<GlContext> loaderContext = context->CreateShared()) {
    uploader = std::make_unique<GlTextureUploader>(std::move(loaderContext));
    if (!uploader->Running()) uploader.reset();
  }
  return meshFormat != nullptr;
}

void GlDevice::EnsureCurrent() {
  if (currentDevice != this) MakeCurrent();
}

void GlDevice::MakeCurrent() {
  if (!context) return;
  context->MakeCurrent();
  currentDevice = this;
}

bool GlDevice::CreateFramebuffer(GlFramebuffer& target, uint32_t width, uint32_t height) {
  target.width = width;
  target.height = height;
  glGenTextures(1, &target.colour);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, target.colour);
  cache.BoundToUnit0(target.colour);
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
  cache.SetTargetSize(target.width, target.height);
}

bool GlDevice::BeginScene() {
  if (inScene) return false;
  inScene = true;
  return true;
}

void GlDevice::EndScene() { inScene = false; }

void GlDevice::Clear(uint32_t flags, uint32_t colour, float depth) {
  if (discarding) return;
  GLbitfield mask = 0;
  const bool alphaOnly = (flags & kClearAlpha) && !(flags & kClearTarget);
  if (flags & (kClearTarget | kClearAlpha)) {
    glClearColor(static_cast<float>((colour >> 16) & 0xFF) / 255.0f, static_cast<float>((colour >> 8) & 0xFF) / 255.0f,
                 static_cast<float>(colour & 0xFF) / 255.0f, static_cast<float>(colour >> 24) / 255.0f);
    mask |= GL_COLOR_BUFFER_BIT;
    if (alphaOnly) glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
  }
  const bool depthMasked = cache.DepthWritesMasked();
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
  if (!discarding) return ClearTopLeftNow(colour, width, height);
  // Skipped, yet owed: a caller may know what the rest of the target holds
  // only because its partial clears really happen.
  if (width == 0 || height == 0) return;
  GlFramebuffer& target = CurrentTarget();
  if (target.owedWidth == 0 && target.owedHeight == 0) owingClears.push_back(&target);
  target.owedWidth = std::max(target.owedWidth, std::min(width, target.width));
  target.owedHeight = std::max(target.owedHeight, std::min(height, target.height));
  target.owedColour = colour;
}

void GlDevice::ClearWhatIsOwed() {
  if (owingClears.empty()) return;
  for (GlFramebuffer* target : owingClears) {
    BindFramebuffer(*target);
    ClearTopLeftNow(target->owedColour, target->owedWidth, target->owedHeight);
    target->owedWidth = target->owedHeight = 0;
  }
  owingClears.clear();
  BindFramebuffer(CurrentTarget());
}

void GlDevice::ForgetFramebuffer(const GlFramebuffer& target) {
  std::erase(owingClears, &target);
}

void GlDevice::ClearTopLeftNow(uint32_t colour, uint32_t width, uint32_t height) {
  const GlFramebuffer& target = CurrentTarget();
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
  // The back buffer's alpha is the drawing's own business; on a window
  // that keeps it, a compositor would show the desktop through it.
  if (windowKeepsAlpha) {
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  }
  context->SwapWindow();
  WaitForFrameBeforeLast();
  glBindFramebuffer(GL_FRAMEBUFFER, CurrentTarget().fbo);
}

std::shared_ptr<Surface> GlDevice::GetRenderTarget(uint32_t index) {
  return index == 0 ? renderTarget : nullptr;
}

bool GlDevice::SetRenderTarget(uint32_t index, const std::shared_ptr<Surface>& surface) {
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
  auto* from = dynamic_cast<GlSurface*>(source.get());
  auto* to = dynamic_cast<GlSurface*>(destination.get());
  if (!from || !to || from->Width() != to->Width() || from->Height() != to->Height()) return false;
  const auto w = static_cast<GLint>(from->Width()), h = static_cast<GLint>(from->Height());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, from->Target().fbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to->Target().fbo);
  // Sample for sample when multisampled: the copy is resolved with the rest.
  glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  to->Target().samples.unresolved = true;
  glBindFramebuffer(GL_FRAMEBUFFER, CurrentTarget().fbo);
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
  cache.BoundToUnit0(made.name);
  return std::make_shared<GlTexture>(shared, made.name, image.width, image.height, made.levels, made.layout, 0);
}

std::shared_ptr<Texture> GlDevice::CreateTexture(const ImageData& image) {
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
  if (width == 0 || height == 0) return nullptr;
  GrowDepth(width, height);
  GlFramebuffer target;
  const bool complete = CreateFramebuffer(target, width, height);
  auto texture = std::make_shared<GlTexture>(shared, target.colour, width, height, 1, TexelLayout::Rgba, target.fbo);
  texture->Target().samples = target.samples;
  return complete ? texture : nullptr;
}

std::shared_ptr<VertexDeclaration> GlDevice::CreateVertexDeclaration(std::span<const VertexElement> elements) {
  if (!IsValidDeclaration(elements)) return nullptr;
  GLuint vao = 0;
  glGenVertexArrays(1, &vao);
  return std::make_shared<GlVertexDeclaration>(shared, elements, vao, log.LayoutNumber(elements));
}

void GlDevice::SetVertexDeclaration(const std::shared_ptr<VertexDeclaration>& newDeclaration) {
  if (newDeclaration == declaration) return;
  if (newDeclaration && !dynamic_cast<GlVertexDeclaration*>(newDeclaration.get())) return;
  declaration = newDeclaration;
}

const GlVertexDeclaration& GlDevice::UseMeshFormat() {
  declaration = meshFormat;
  return static_cast<const GlVertexDeclaration&>(*meshFormat);
}

void GlDevice::SetDiscard(bool discard) {
  // Nothing reached GL while discarding, so the caches still tell the truth;
  // applying everything once more costs one draw's worth and leaves no doubt.
  const bool ending = discarding && !discard;
  discarding = discard;
  if (!ending) return;
  reapplyAll = true;
  ClearWhatIsOwed();
}

void GlDevice::UseProgram(GLuint program) {
  activeProgram = program;
  alphaFollowsVertex = false;
  cache.UseProgram(program);
}

bool GlDevice::PrepareDraw(const GlVertexDeclaration& layout) {
  if (discarding || !activeProgram) return false;
  const bool all = forceAllStates || reapplyAll;
  cache.Apply(all);
  // Geometry of the scenes gets every sample shaded; pre-transformed draws
  // (post quads, copies, 2D pictures) keep one shading at the pixel centre,
  // so a copy stays texel for pixel. Without samples GL is never asked.
  if (multisample.ShadesPerSample())
    cache.SetSampleShading(!layout.PreTransformed(), all);
  reapplyAll = false;
  return true;
}

bool GlDevice::DrawChangesNothing(uint32_t vertexCount, const void* vertices, uint32_t stride) const {
  const auto* layout = static_cast<const GlVertexDeclaration*>(declaration.get());
  // A layout without colour reads opaque white.
  if (!alphaFollowsVertex || !layout->HasColour() || !cache.ZeroAlphaChangesNothing()) return false;
  const auto* colours = static_cast<const uint8_t*>(vertices) + layout->ColourOffset();
  for (uint32_t i = 0; i < vertexCount; ++i) {
    uint32_t colour = 0;
    std::memcpy(&colour, colours + size_t{i} * stride, sizeof colour);
    if (colour >> 24) return false;
  }
  return true;
}

void GlDevice::DrawPrimitiveUP(PrimitiveType type, uint32_t primitiveCount, const void* vertices, uint32_t stride) {
  if (primitiveCount == 0 || !vertices || stride == 0 || !declaration) return;
  const bool list = type == PrimitiveType::TriangleList;
  const uint32_t count = list ? primitiveCount * 3 : primitiveCount + 2;
  if (DrawChangesNothing(count, vertices, stride)) return;
  auto* layout = static_cast<GlVertexDeclaration*>(declaration.get());
  if (!PrepareDraw(*layout)) return;
  NoteDraw(stride);
  const uint32_t first = stream.Write(vertices, size_t{count} * stride, stride);
  BindVertexArray(layout->Vao());
  if (layout->ConfiguredStride() != stride) layout->Configure(stream.Buffer(), stride);
  glDrawArrays(list ? GL_TRIANGLES : GL_TRIANGLE_STRIP, static_cast<GLint>(first), static_cast<GLsizei>(count));
}

void GlDevice::ForgetTexture(GLuint texture) {
  log.ForgetTexture(texture);
  cache.ForgetTexture(texture);
}

void GlDevice::ForgetProgram(GLuint program) {
  log.ForgetProgram(program);
  cache.ForgetProgram(program);
  if (activeProgram == program) activeProgram = 0;
}

// --- readback ---

bool GlDevice::ReadBackBuffer(uint8_t* rgba) {
  if (!rgba) return false;
  glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
  ResolveSamples(backBuffer);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, GlMultisample::ReadFramebuffer(backBuffer));
  glReadPixels(0, 0, static_cast<GLsizei>(backBuffer.width), static_cast<GLsizei>(backBuffer.height), GL_RGBA,
               GL_UNSIGNED_BYTE, rgba);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, CurrentTarget().fbo);
  return true;
}

bool GlDevice::RequestBackBufferRead() {
  ResolveSamples(backBuffer);
  return readbacks.Request(GlMultisample::ReadFramebuffer(backBuffer), CurrentTarget().fbo, backBuffer.width,
                           backBuffer.height);
}

bool GlDevice::CollectBackBufferRead(uint8_t* rgba) {
  return readbacks.Collect(rgba, size_t{backBuffer.width} * backBuffer.height * 4);
}

void GlDevice::Finish() { glFinish(); }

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
