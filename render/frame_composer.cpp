#include "render/frame_composer.h"

#include <cmath>

#include "platform/gfx/effect.h"
#include "render/device_context.h"
#include "render/draw2d.h"
#include "render/render_target.h"
#include "render/view.h"

namespace {

// True when the pass of this strength reads every channel at the very
// texel it writes: its sideways shift (at most the strength in display
// pixels) is below a quarter of the spacing of floats at the smallest
// texture coordinate of the picture, so adding it leaves every coordinate
// as it is and the pass is a plain copy.
bool PassIsCopy(float strength) {
  if (strength == 0.0f) return true;
  const float smallestU = 0.25f / viewWidth;
  const float spacing = std::nextafter(smallestU, 1.0f) - smallestU;
  return std::fabs(strength * GetPixelSize().x) < 0.25f * spacing;
}

}  // namespace

FrameComposer::FrameComposer(ShaderId passId, const char* passName)
    : picture(CreateRenderTarget(static_cast<uint32_t>(viewWidth), static_cast<uint32_t>(viewHeight),
                                 gfx::PixelFormat::A8R8G8B8)),
      pass(LoadShaderProgram(passId, passName)) {}

FrameComposer::~FrameComposer() = default;

void FrameComposer::BeginPicture(bool passIdle) {
  gfx::Device* device = GetDevice();
  backBuffer = device->GetRenderTarget(0);
  direct = passIdle && !alwaysOffScreen && picture->width == device->BackBufferWidth() &&
           picture->height == device->BackBufferHeight() && LetterboxBand() == 0.0f;
  if (!direct) DeviceSetRenderTarget(picture.get());
}

void FrameComposer::EndPicture(float strength) {
  gfx::Device* device = GetDevice();
  device->SetRenderTarget(0, backBuffer);
  // A copy would only have made every pixel opaque, which no output reads.
  if (!direct || (!PassIsCopy(strength) && device->StretchRect(backBuffer, picture->surface))) {
    // Off screen, or the pass woke during this frame: the picture drawn on
    // the back buffer goes through it after all.
    DrawThroughPass(strength);
  }
  backBuffer.reset();
}

void FrameComposer::DrawThroughPass(float strength) {
  // The pass covers all of the back buffer but the bands.
  if (LetterboxBand() != 0.0f) DeviceClearColor(0x00000000);
  if (pass) pass->SetFloat("g_fScale", strength);
  // The picture inside the letterbox bands, each LetterboxBand() high.
  DrawPostProcessQuad(pass.get(), picture.get(), Vector2(-1.0f, LetterboxBand() - 1.0f),
                      Vector2(viewWidth, viewHeight));
}
