#pragma once
#include <cstdint>
#include <list>

#include "core/effect.h"
#include "data/resource_ids.h"
#include "render/math.h"

// The 3D logo showcase: textured objects, placed by the strip along its
// path, each shown for seven seconds while it tilts and turns, drawn off
// screen, bloomed, and laid over the frame. While a wireframe switch lives
// the objects are drawn a second time in wireframe, as strong as the music.

// One object on show.
struct LogoObject {
  int32_t kind;      // row of logoObjectKinds
  Vector3 position;  // world position, fixed for the object's life
  float life;        // seconds left; the object goes once it drops below 0
};

// What each kind of object is drawn with, and how it moves as it ages.
struct LogoObjectKind {
  MeshId meshId;
  TextureId textureId;  // its ambient-occlusion map
  bool spins;           // turns steadily about y instead of swinging
  float tiltDegrees;    // about x, reached at the end of the object's life
  float turnDegrees;    // about y, likewise
};

inline constexpr int32_t LogoObjectKindCount = 13;
extern const LogoObjectKind logoObjectKinds[LogoObjectKindCount];

// Seconds an object is shown.
inline constexpr float LogoObjectLife = 7.0f;

// The objects on show, oldest first. Process-wide: the strip adds to it,
// the showcase ages and draws it.
extern std::list<LogoObject> logoObjects;
// Set while a wireframe switch lives.
extern bool wireframeOverlay;

// Appends an object with a full life. A kind outside 0..12 adds nothing.
void AddLogoObject(int32_t kind, const Vector3& position);
void SetWireframeOverlay(bool on);

class C3DLogo : public CEffect {
 public:
  // Starts with no objects on show.
  C3DLogo();
  // Ages every object and removes those whose life has run out.
  void Update(float dt) override;
  // With the current camera, as the strip leaves it.
  void Render() override;
};
