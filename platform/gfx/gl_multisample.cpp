// Drawing with several samples a pixel: multisampled storage beside every
// target's texture, resolved into it when the texture is next read.
#include "platform/gfx/gl_multisample.h"

#include <algorithm>

#include "platform/gfx/gl_device.h"
#include "platform/gfx/gl_device_impl.h"

namespace gfx {
namespace {

// Greatest first, as the driver lists them.
std::vector<uint32_t> CountsFor(GLenum format) {
  GLint n = 0;
  glGetInternalformativ(GL_RENDERBUFFER, format, GL_NUM_SAMPLE_COUNTS, 1, &n);
  std::vector<GLint> counts(static_cast<size_t>(std::max(n, 0)));
  if (n > 0) glGetInternalformativ(GL_RENDERBUFFER, format, GL_SAMPLES, n, counts.data());
  return {counts.begin(), counts.end()};
}

std::string CountList(const std::vector<uint32_t>& counts) {
  std::string list;
  for (size_t i = 0; i < counts.size(); ++i) {
    if (i) list += i + 1 == counts.size() ? " and " : ", ";
    list += std::to_string(counts[i]);
  }
  return list;
}

}  // namespace

std::vector<uint32_t> OfferedSampleCounts() {
  std::vector<uint32_t> offered;
  if (epoxy_gl_version() >= 42 || epoxy_has_gl_extension("GL_ARB_internalformat_query")) {
    const std::vector<uint32_t> colour = CountsFor(GL_RGBA8);
    const std::vector<uint32_t> depth = CountsFor(GL_DEPTH_COMPONENT16);
    for (uint32_t count : colour)
      if (count > 1 && std::find(depth.begin(), depth.end(), count) != depth.end()) offered.push_back(count);
  } else {
    // Without the query every count up to the maximum is accepted (and may
    // be rounded up to one the driver has): the powers of two name them.
    GLint most = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &most);
    for (GLint count = 2; count <= most; count *= 2) offered.push_back(static_cast<uint32_t>(count));
  }
  std::sort(offered.begin(), offered.end());
  return offered;
}

bool GlMultisample::Init(uint32_t count, std::string* error) {
  if (count <= 1) return true;
  const std::vector<uint32_t> offered = OfferedSampleCounts();
  if (std::find(offered.begin(), offered.end(), count) == offered.end()) {
    if (error)
      *error = std::to_string(count) + " samples per pixel: not offered by the OpenGL driver, which offers " +
               (offered.empty() ? std::string("no multisampled drawing") : CountList(offered));
    return false;
  }
  samples = count;
  glGenRenderbuffers(1, &depth);
  perSample = epoxy_gl_version() >= 40 || epoxy_has_gl_extension("GL_ARB_sample_shading");
  // Every sample once enabled; draws switch it (see GlDevice::PrepareDraw).
  if (perSample) glMinSampleShading(1.0f);
  return true;
}

void GlMultisample::StoreDepth(uint32_t width, uint32_t height) const {
  const auto w = static_cast<GLsizei>(width), h = static_cast<GLsizei>(height);
  if (On())
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, static_cast<GLsizei>(samples), GL_DEPTH_COMPONENT16, w, h);
  else
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, w, h);
}

void GlMultisample::GrowDepth(uint32_t width, uint32_t height) {
  if (!On() || (width <= depthWidth && height <= depthHeight)) return;
  depthWidth = std::max(depthWidth, width);
  depthHeight = std::max(depthHeight, height);
  // New storage for the same renderbuffer: every framebuffer keeps it attached.
  glBindRenderbuffer(GL_RENDERBUFFER, depth);
  StoreDepth(depthWidth, depthHeight);
}

bool GlMultisample::Attach(GlFramebuffer& target) {
  GlSamples& s = target.samples;
  s.resolveFbo = target.fbo;
  glGenRenderbuffers(1, &s.colour);
  glBindRenderbuffer(GL_RENDERBUFFER, s.colour);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, static_cast<GLsizei>(samples), GL_RGBA8,
                                   static_cast<GLsizei>(target.width), static_cast<GLsizei>(target.height));
  glGenFramebuffers(1, &target.fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, s.colour);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
  return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

void GlMultisample::Resolve(GlFramebuffer& target) {
  const auto w = static_cast<GLint>(target.width), h = static_cast<GLint>(target.height);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, target.fbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target.samples.resolveFbo);
  glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

GLuint GlMultisample::ReadFramebuffer(const GlFramebuffer& target) {
  return target.samples.resolveFbo ? target.samples.resolveFbo : target.fbo;
}

void GlMultisample::Release(GlFramebuffer& target) {
  GlSamples& s = target.samples;
  if (!s.colour) return;
  glDeleteRenderbuffers(1, &s.colour);
  glDeleteFramebuffers(1, &s.resolveFbo);
  s = {};
}

void GlMultisample::ReleaseDepth() {
  if (depth) glDeleteRenderbuffers(1, &depth);
  depth = 0;
}

void GlDevice::ResolveSamples(GlFramebuffer& target) {
  // While discarding nothing was drawn: the samples stay owed to the next read.
  if (!target.samples.unresolved || !target.samples.colour || discarding) return;
  GlMultisample::Resolve(target);
  GlFramebuffer& current = CurrentTarget();
  glBindFramebuffer(GL_FRAMEBUFFER, current.fbo);
  // The target still bound may be drawn on again.
  target.samples.unresolved = &target == &current;
}

}  // namespace gfx
