#include "effects/strip.h"

#include <algorithm>
#include <cmath>

#include "assets/assets.h"
#include "core/demo.h"
#include "core/effect_class.h"
#include "effects/fade.h"
#include "effects/little_arrow.h"
#include "effects/logo_3d.h"
#include "platform/gfx/effect.h"
#include "render/camera.h"
#include "render/device_context.h"
#include "render/mesh_drawing.h"
#include "render/passes.h"
#include "render/texture.h"

constinit bool zoomTextStarted = false;
constinit CRandom StripRandom;

namespace {

// What each command adds to the heading: a straight run, then a quarter turn
// either way, then a half turn either way, each a hair short of its angle.
constexpr double kTurns[] = {0.0, -1.5707788709219273, 1.5707788709219273, -3.141575052390806, 3.141575052390806};
constexpr int8_t kStraight = 0;

// clang-format off
constexpr int8_t StripTurns[StripCommandCount] = {
    0, 0, 0, 0, 3, 4, 0, 1, 0, 1, 4, 3, 4,
    0, 2, 0, 3, 4, 0, 2, 3, 0, 3, 4, 0, 2,
    0, 1, 0, 3, 4, 0, 1, 2, 0, 3, 4, 0, 2,
    1, 0, 1, 4, 3, 4, 0, 1, 0, 3, 4, 0, 1,
    0, 1, 4, 3, 4, 0, 2, 0, 3, 4, 0, 2, 3,
    0, 3, 4, 0, 2, 0, 1, 0, 3, 4, 0, 1, 2,
    0, 3, 4, 0, 2, 1, 0, 1, 4, 3, 4, 0, 1,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
};
// The showcase's object kinds, in the order the scout places them.
constexpr int32_t StripObjectKinds[CStrip::kMaxPlacements] = {
    12, 10, 5, 1, 3, 2, 4, 8, 9, 11,
    12, 5, 6, 1, 3, 2, 4, 6, 9, 8,
    12, 10, 11, 12, 11, 10, 7, 1, 12, 5,
    5, 5, 5, 5, 5, 5, 5, 5, 5, 5,
};
// clang-format on

constexpr float kPi = 3.1415927f;
constexpr float kWrapPi = 3.1415927410125732f;
constexpr float kWrapTwoPi = 6.2831854820251465f;
// 4 degrees per 1/60 s.
constexpr float kMaxTurnStep = 0.06981317f;
constexpr float kTurnDoneBelow = 0.01f;
constexpr float kTravelSpeed = 8.0f;
constexpr float kTurnSeconds = 0.5f;
constexpr float kStraightSeconds = 1.0f;
constexpr float kRibPeriod = 0.016666668f;
// The scout starts two seconds of 1/60 s frames ahead.
constexpr int32_t kScoutLeadFrames = 120;
// Objects are placed only on straight runs well inside the script.
constexpr int32_t kFirstPlacingStep = 4;
constexpr int32_t kLastPlacingStep = 100;
constexpr float kLittleArrowSeconds = 8.0f;

// The labels are numbered in a row: left_o_0 .. left_o_8, Orange1 .. Orange8.
constexpr uint32_t kFirstLabels = 9;
constexpr uint32_t kAnyLabels = 17;
// Alpha added per rib back from the newest: opaque 64 ribs back.
constexpr float kAlphaPerRib = 3.984375f;
constexpr int32_t kFadedRibs = 64;

constexpr float kCameraLowHeight = 8.0f;
constexpr float kCameraDiveHeight = 0.25f;
constexpr float kCameraDescentRate = 8.0f;
constexpr float kCameraDiveRate = 6.0f;
constexpr float kActivityRiseRate = 2.0f;
constexpr float kActivityFallRate = 1.2f;
constexpr float kFollowRate = 0.8f;

// (-pi, pi].
float WrapAngle(float x) {
  float a = std::fmod(x, kWrapTwoPi);
  if (a > kWrapPi) a = a - kWrapTwoPi;
  if (a <= -kWrapPi) a = a + kWrapTwoPi;
  return a;
}

// An easing factor of one frame; a long frame arrives at once instead of
// overshooting.
float EaseFactor(float rate, float dt) { return std::min(rate * dt, 1.0f); }

Vector3 Direction(float heading) { return Vector3(std::sin(heading), std::cos(heading), 0.0f); }

TextureId Label(uint32_t draw, uint32_t choices) {
  return static_cast<TextureId>(IdNumber(TextureId::LeftO0) + static_cast<int32_t>(draw % choices));
}

void SetAlpha(StripVertex& vertex, uint32_t alpha) { vertex.colour = (vertex.colour & 0x00FFFFFFu) | (alpha << 24); }

void OrientLabel(CStrip::Segment& segment, bool mirrored) {
  for (size_t i = 0; i < segment.size(); ++i) {
    const bool left = i % 2 == 0;
    segment[i].u = left == mirrored ? 1.0f : 0.0f;
  }
}

}  // namespace

bool AdvancePath(PathFollower& follower, float dt) {
  if (follower.stepIndex >= StripCommandCount) return false;
  const int8_t command = StripTurns[follower.stepIndex];
  const float target = static_cast<float>(follower.targetHeading + kTurns[command]);
  const float d = std::clamp(WrapAngle(target - follower.heading), -kMaxTurnStep, kMaxTurnStep);
  follower.heading = follower.heading + d * dt * 60.0f;
  // Compared unwrapped: the heading never passes its target.
  if ((d < 0.0f && target > follower.heading) || (d > 0.0f && follower.heading > target)) follower.heading = target;
  follower.position = Add(follower.position, Scale(Scale(Direction(follower.heading), kTravelSpeed), dt));
  follower.stepTimer = follower.stepTimer - dt;

  const bool done = (command == kStraight || std::fabs(d) < kTurnDoneBelow) && follower.stepTimer < 0.0f;
  if (!done) return false;
  follower.stepIndex += 1;
  follower.targetHeading = follower.heading;
  if (follower.stepIndex == StripCommandCount) return false;
  if (StripTurns[follower.stepIndex] != kStraight) {
    follower.stepTimer = kTurnSeconds;
    return false;
  }
  follower.stepTimer = kStraightSeconds;
  return true;
}

CStrip::CStrip() {
  if (CCamera* camera = GetCurrentCamera()) cameraFollow = camera->GetPosition();
  for (int32_t i = 0; i < kSegmentCount; ++i) {
    ribCount[static_cast<size_t>(i)] = 0;
    labelId[static_cast<size_t>(i)] = Label(StripRandom.Next(), kFirstLabels);
    Segment& segment = segmentVertices[static_cast<size_t>(i)];
    for (int32_t rib = 0; rib < kRibsPerSegment; ++rib) {
      const float v = static_cast<float>(rib) / static_cast<float>(kRibsPerSegment - 1);
      segment[static_cast<size_t>(2 * rib)].u = 0.0f;
      segment[static_cast<size_t>(2 * rib + 1)].u = 1.0f;
      segment[static_cast<size_t>(2 * rib)].v = v;
      segment[static_cast<size_t>(2 * rib + 1)].v = v;
    }
  }
  // Too short a lead for the scout to reach a step where it places anything.
  for (int32_t frame = 0; frame < kScoutLeadFrames; ++frame) {
    if (AdvancePath(scout, kRibPeriod) && ScoutMayPlace()) PlaceShowcaseObject();
  }
}

CStrip::~CStrip() {
  for (CEffect* child : children) delete child;
}

void CStrip::Update(float dt) {
  CEffect::Update(dt);
  if (AdvancePath(scout, dt) && ScoutMayPlace()) PlaceShowcaseObject();
  if (trail.stepIndex < StripCommandCount) {
    if (AdvancePath(trail, dt)) SpawnLittleArrow();
    LayRibs(dt);
  }
  MoveCamera(dt);
}

void CStrip::SpawnLittleArrow() {
  const float side = StripRandom.Next() % 2 == 1 ? -1.0f : 1.0f;
  const float z = StripRandom.RandomRange(2.0f) - 1.0f;
  const float y = StripRandom.RandomRange(-1.0f);
  const float x = (StripRandom.RandomRange(1.5f) + 2.0f) * side;
  const Vector3 p = Add(trail.position, RotateZ(Vector3(x, y, z), trail.heading));
  // Drawn and not used: the draws after it depend on its place.
  StripRandom.RandomRange(kPi);
  auto* arrow = new CLittleArrow(p, trail.heading);
  AddChild(arrow);
  arrow->SetDuration(kLittleArrowSeconds);
}

bool CStrip::ScoutMayPlace() const {
  return scout.stepIndex >= kFirstPlacingStep && scout.stepIndex <= kLastPlacingStep;
}

void CStrip::PlaceShowcaseObject() {
  if (placedCount >= kMaxPlacements) return;
  const float x = StripRandom.RandomRange(2.0f) - 1.0f;
  const Vector3 p = Add(scout.position, RotateZ(Vector3(x, 5.0f, 0.0f), scout.heading));
  // Drawn and not used: the draws after it depend on its place.
  StripRandom.RandomRange(kPi);
  AddLogoObject(StripObjectKinds[placedCount], p);
  placedCount += 1;
}

void CStrip::LayRibs(float dt) {
  ribClock = ribClock + dt;
  while (ribClock >= kRibPeriod) {
    ribClock = ribClock - kRibPeriod;
    const Vector3 side = CrossNormalized(Scale(Direction(trail.heading), kTravelSpeed), Vector3::UnitZ);
    const size_t head = static_cast<size_t>(headSegment);
    const size_t rib = static_cast<size_t>(ribCount[head]);
    Segment& segment = segmentVertices[head];
    segment[2 * rib].position = Subtract(trail.position, side);
    segment[2 * rib + 1].position = Add(trail.position, side);
    segment[2 * rib].colour = ribColour;
    segment[2 * rib + 1].colour = ribColour;
    ribCount[head] += 1;
    if (ribCount[head] == kRibsPerSegment) StartSegment(headSegment);
    FadeNewestRibs();
  }
}

void CStrip::StartSegment(int32_t finished) {
  headSegment = (finished + 1) % kSegmentCount;
  const size_t head = static_cast<size_t>(headSegment);
  // Whatever it held before: the oldest part of the strip vanishes at once.
  ribCount[head] = 1;
  // Seven times in eight the plain label that gives the strip its colour.
  labelId[head] = (StripRandom.Next() & 7u) != 0 ? TextureId::Orange8Full : Label(StripRandom.Next(), kAnyLabels);
  // Its first rib is the finished one's last, so consecutive labels join.
  const Segment& previous = segmentVertices[static_cast<size_t>(finished)];
  Segment& segment = segmentVertices[head];
  for (size_t i = 0; i < 2; ++i) {
    segment[i].position = previous[2 * kRibsPerSegment - 2 + i].position;
    segment[i].colour = previous[2 * kRibsPerSegment - 2 + i].colour;
  }
  OrientLabel(segment, StripRandom.Next() % 2 == 1);
}

void CStrip::FadeNewestRibs() {
  int32_t segment = headSegment;
  int32_t rib = ribCount[static_cast<size_t>(segment)] - 1;
  for (int32_t j = 0; j < kFadedRibs; ++j) {
    if (rib < 0) {
      // Back round the ring: before segment 0 comes segment 63.
      segment = (segment + kSegmentCount - 1) % kSegmentCount;
      rib = ribCount[static_cast<size_t>(segment)] - 1;
      if (rib < 0) continue;
    }
    const float alpha = std::min((1.0f - activity) * 255.0f + static_cast<float>(j) * kAlphaPerRib, 255.0f);
    Segment& vertices = segmentVertices[static_cast<size_t>(segment)];
    SetAlpha(vertices[static_cast<size_t>(2 * rib)], AlphaByte(alpha));
    SetAlpha(vertices[static_cast<size_t>(2 * rib + 1)], AlphaByte(alpha));
    rib -= 1;
  }
}

void CStrip::MoveCamera(float dt) {
  if (!ending) {
    activity = activity + (1.0f - activity) * EaseFactor(kActivityRiseRate, dt);
    cameraHeight = cameraHeight + (kCameraLowHeight - cameraHeight) * EaseFactor(kCameraDescentRate, dt);
  } else {
    activity = activity + (0.0f - activity) * EaseFactor(kActivityFallRate, dt);
    cameraHeight = cameraHeight + (kCameraDiveHeight - cameraHeight) * EaseFactor(kCameraDiveRate, dt);
    if (zoomTextStarted) {
      GetDemo()->Retire(this);
      return;
    }
  }
  const Vector3 p = Add(trail.position, Vector3(0.0f, 0.0f, cameraHeight));
  // Follows the strip down the screen, never back up.
  followTarget = Vector3(p.x, std::min(followTarget.y, p.y), p.z);
  cameraFollow = Add(cameraFollow, Scale(Subtract(followTarget, cameraFollow), EaseFactor(kFollowRate, dt)));
  const Vector3 look(cameraFollow.x, cameraFollow.y, 0.0f);
  const Vector3 sway(2.0f * std::sin(swayAngle), std::cos(swayAngle), 0.0f);
  swayAngle = swayAngle + dt;
  const Vector3 eye = Add(cameraFollow, Scale(sway, activity));
  if (CCamera* camera = GetCurrentCamera()) {
    camera->SetPosition(eye);
    camera->SetTarget(look, Vector3::UnitY);
  }
}

void CStrip::Render() {
  gfx::Effect* program = GetShader(ShaderId::FlatShaded);
  gfx::Device* device = GetDevice();
  if (!program || !GetCurrentCamera()) return;
  SetCameraMatrices(program, Matrix4::Identity);
  program->SetTechnique("RenderFlatShadedTextured");
  device->SetRenderState(gfx::RenderState::ZEnable, 1u);
  device->SetRenderState(gfx::RenderState::ZWriteEnable, 1u);
  device->SetRenderState(gfx::RenderState::CullMode, gfx::Cull::None);
  device->SetRenderState(gfx::RenderState::AlphaBlendEnable, 1u);
  SetVertexLayout(PosColTex);

  // In index order, not from the head; a segment whose Begin fails is
  // skipped and the next tries again.
  for (size_t i = 0; i < kSegmentCount; ++i) {
    if (ribCount[i] <= 1) continue;
    CTexture* label = GetTexture(labelId[i]);
    if (!label) continue;
    program->SetTexture("g_txScene", label->texture);
    RunPasses(program, [&] {
      device->DrawPrimitiveUP(gfx::PrimitiveType::TriangleStrip, static_cast<uint32_t>(2 * ribCount[i] - 2),
                              segmentVertices[i].data(), sizeof(StripVertex));
    });
  }
}

DEFINE_EFFECT_CLASS(Strip, EffectClassId::Strip);
