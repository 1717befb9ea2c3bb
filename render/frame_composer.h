#pragma once
#include <memory>

#include "data/resource_ids.h"
#include "platform/gfx/device.h"
#include "render/texture.h"

// How a frame's picture reaches the back buffer: drawn into an off-screen
// picture of the view's size, then through a full-screen pass of some
// strength (the RGB split, whose g_fScale the strength is) onto the back
// buffer cleared black, inside the letterbox bands.
//
// The shortcuts live here, beside that rule: while the pass is idle and
// the picture fills the back buffer, the picture is drawn straight onto the
// back buffer (the same colours for half the work; its alpha stays the
// drawing's, as no output reads alpha: pictures and videos drop it, and a
// window is made opaque as it is shown). Should the pass wake during the
// frame, the picture drawn so far goes through it after all. Without bands
// the pass covers the whole back buffer, which then needs no clear.
class FrameComposer {
 public:
  // Makes the picture, then loads the pass (see LoadShaderProgram).
  FrameComposer(ShaderId passId, const char* passName);
  ~FrameComposer();
  FrameComposer(const FrameComposer&) = delete;
  FrameComposer& operator=(const FrameComposer&) = delete;

  // Binds the target the picture is drawn on. `passIdle`: the pass is off
  // and has died away as the frame begins.
  void BeginPicture(bool passIdle);
  // Binds the back buffer again with the picture on it, through the pass
  // at this strength.
  void EndPicture(float strength);

  // The off-screen picture and the pass it goes through.
  std::unique_ptr<CTexture> picture;
  std::shared_ptr<gfx::Effect> pass;
  // True keeps every frame on the off-screen picture (the reference for
  // the shortcut).
  bool alwaysOffScreen = false;

 private:
  // The pass of that strength from the picture onto the back buffer.
  void DrawThroughPass(float strength);

  std::shared_ptr<gfx::Surface> backBuffer;  // held from BeginPicture to EndPicture
  bool direct = false;
};
