#pragma once
#include <array>
#include <cstdint>

#include "core/effect.h"
#include "data/resource_ids.h"
#include "effects/random.h"
#include "render/math.h"
#include "platform/base/vertex_types.h"

// Raised once the zoom text exists and never lowered: an expired strip
// retires itself when it sees it.
extern bool zoomTextStarted;

using StripVertex = VertexPosColTex;

// A point that travels the plane at 8 units a second, following the strip's
// script of straight runs and turns one command at a time.
struct PathFollower {
  Vector3 position = Vector3::Zero;  // z stays 0
  float heading = 3.1415927f;        // travels along (sin, cos, 0): -y at first; never wrapped
  float targetHeading = 3.1415927f;  // heading at the start of the current command
  float stepTimer = 1.0f;            // least time left in the current command
  int32_t stepIndex = 0;             // command being followed; the script is over at StripCommandCount
};

inline constexpr int32_t StripCommandCount = 104;

// Moves the follower by one frame. True when a straight run has just begun,
// which is when the strip spawns or places something.
bool AdvancePath(PathFollower& follower, float dt);

// A ribbon of small labels laid in real time behind a trail head that runs
// across the XY plane, seen from a camera above it that follows and sways.
// Little arrows grow beside it, and a scout two seconds ahead places the
// showcase's objects where the strip is about to pass. It ends once the zoom
// text has begun.
class CStrip : public CEffect {
 public:
  static constexpr int32_t kSegmentCount = 64;
  static constexpr int32_t kRibsPerSegment = 9;
  static constexpr int32_t kMaxPlacements = 40;

  CStrip();
  // Little arrows still growing are children of nobody else: they go too.
  ~CStrip() override;
  void OnExpire() override {}
  void Update(float dt) override;
  void Render() override;

  // A rib is a pair of vertices across the strip: left at 2k, right at 2k + 1.
  using Segment = std::array<StripVertex, 2 * kRibsPerSegment>;

  uint32_t ribColour = 0xFFFFE5FFu;  // tints every label; its alpha is the fade's
  int32_t headSegment = 0;           // receives new ribs
  std::array<int32_t, kSegmentCount> ribCount{};
  std::array<TextureId, kSegmentCount> labelId{};  // texture of each segment
  std::array<Segment, kSegmentCount> segmentVertices{};
  PathFollower trail;  // ribs are laid where it is
  PathFollower scout;  // two seconds ahead; places the showcase's objects
  float cameraHeight = 120.0f;
  Vector3 cameraFollow = Vector3::Zero;  // eased toward followTarget
  Vector3 followTarget{0.0f, 0.0f, 120.0f};  // its y never grows
  float swayAngle = 0.0f;
  // Rises toward 1 while running and falls toward 0 once ending: scales the
  // sway and fades in the newest part of the strip.
  float activity = 0.0f;
  int32_t placedCount = 0;
  float ribClock = 0.0f;  // time not yet laid as ribs

 private:
  void SpawnLittleArrow();
  // Only on straight runs well inside the script.
  bool ScoutMayPlace() const;
  void PlaceShowcaseObject();
  void LayRibs(float dt);
  void StartSegment(int32_t finished);
  void FadeNewestRibs();
  // Retires the strip once it has expired and the zoom text is there.
  void MoveCamera(float dt);
};

// Shared by every strip and used by nothing else.
extern CRandom StripRandom;
