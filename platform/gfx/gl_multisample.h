#pragma once
#include <epoxy/gl.h>

#include <cstdint>
#include <string>

namespace gfx {

struct GlFramebuffer;

// The multisampled side of a target. When it has one, the target's
// framebuffer draws into a renderbuffer of several samples a pixel, and the
// texture that is sampled and read back gets the picture by a resolve.
struct GlSamples {
  GLuint colour = 0;      // the renderbuffer; 0 when drawing goes straight into the texture
  GLuint resolveFbo = 0;  // the texture attached, for the resolve and readbacks
  // Bound for drawing since the last resolve. Every bind is followed by a
  // clear, so a bind stands for "drawn on".
  bool unresolved = false;
};

// The device's multisampling: every target and the back buffer draw into
// storage of `samples` a pixel, sharing one multisampled depth buffer as the
// single-sample targets share theirs. Off with 0 or 1, when not one GL call
// differs from a device without it.
class GlMultisample {
 public:
  // False, with the counts the driver offers in *error, when it does not
  // offer this one.
  bool Init(uint32_t samples, std::string* error);
  bool On() const { return samples > 1; }
  // Whether draws can shade every sample on its own (GL 4.0 or
  // ARB_sample_shading), each at its position: edges then get coverage as
  // before, and inside a triangle a texture minified with point sampling is
  // filtered over the samples, where one shading per pixel repeats its texel.
  bool ShadesPerSample() const { return perSample; }

  // Storage for the renderbuffer bound: 16-bit depth of this device's count.
  void StoreDepth(uint32_t width, uint32_t height) const;
  // The shared depth buffer, grown with the single-sample one.
  void GrowDepth(uint32_t width, uint32_t height);
  // Gives a target whose framebuffer draws into its texture its samples:
  // the framebuffer then draws into them (with the shared depth buffer), and
  // the texture moves to the resolve framebuffer. Leaves the target's
  // framebuffer bound; false when it is not complete.
  bool Attach(GlFramebuffer& target);
  // Into its texture what the target drew since the last resolve.
  static void Resolve(GlFramebuffer& target);
  // The framebuffer that holds the target's picture as its texture has it.
  static GLuint ReadFramebuffer(const GlFramebuffer& target);
  static void Release(GlFramebuffer& target);
  void ReleaseDepth();

 private:
  uint32_t samples = 0;
  bool perSample = false;
  GLuint depth = 0;
  uint32_t depthWidth = 0;
  uint32_t depthHeight = 0;
};

}  // namespace gfx
