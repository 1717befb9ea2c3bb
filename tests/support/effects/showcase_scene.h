#pragma once
#include <cstdint>
#include <string>
#include <memory>
#include <vector>

#include "core/demo.h"
#include "platform/gfx/device.h"
#include "render/math.h"

class C3DLogo;
struct CTexture;

// The showcase on the real device without the strip that normally places
// its objects: a headless display, the real meshes, maps and programs, a
// sequencer with neither loading screen nor timeline holding one C3DLogo,
// and a fixed camera on +Z looking down -Z at the origin, as the models are
// made to be seen. Tests add objects by hand. Free of GoogleTest, so the
// benchmarks use it too.
namespace showcasetest {

inline constexpr float kCameraDistance = 8.0f;

// One scene per process: the assets load once, on the display of the first
// size asked for.
class ShowcaseScene {
 public:
  // None, with the reason in *error, when no display can be made or another
  // size was made before.
  static ShowcaseScene* Get(uint32_t width, uint32_t height, std::string* error);

  CDemo& Demo() { return *demo; }
  C3DLogo& Showcase() { return *showcase; }

  // A fresh showcase (so no objects), the overlay off, the split off and
  // eased out, the camera back in place, the music stopped.
  void Reset();
  // Fills the picture with an opaque colour before the showcase draws, as
  // the strip's plane would; transparent (the default) leaves the picture's
  // own clear colour, transparent white.
  void SetBackdrop(uint32_t colour) { backdrop = colour; }
  // The two-tone music at this many seconds in: at 0.3 its first tone sits
  // on the band the wireframe follows; from 1.3 on there is silence.
  void PlayMusicAt(double seconds);
  // One sequencer frame of dt seconds.
  void Frame(float dt);
  // RGBA8, top row first, of the back buffer's size.
  std::vector<uint8_t> ReadBackBuffer();
  // A target of the picture's size as the last frame left it, copied texel
  // for texel (the back buffer is overwritten): the showcase's own sharp
  // picture by default.
  std::vector<uint8_t> ReadTarget(const CTexture* target = nullptr);
  // Where the current camera puts a world point on the back buffer, pixels
  // from the top-left corner.
  Vector2 Project(const Vector3& world) const;

 private:
  ShowcaseScene(uint32_t width, uint32_t height);
  ~ShowcaseScene();

  uint32_t width, height;
  std::unique_ptr<CDemo> demo;
  C3DLogo* showcase = nullptr;
  uint32_t backdrop = 0;
  std::vector<unsigned char> music;
  std::shared_ptr<gfx::Effect> copy;
  std::shared_ptr<gfx::VertexDeclaration> quadLayout;
};

}  // namespace showcasetest
