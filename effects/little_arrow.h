#pragma once
#include <cstdint>
#include <vector>

#include "core/effect.h"
#include "effects/random.h"
#include "render/math.h"
#include "platform/base/vertex_types.h"

// A thin, half-transparent grey ribbon that grows beside the strip within
// two seconds, wobbling on its way, and ends in a small head. Each step of it
// follows from its number and the few parameters of its shape alone, so only
// its length ever changes; the shape is fixed once it has begun to grow.
class CLittleArrow : public CEffect {
 public:
  static constexpr int32_t kMaxSteps = 400;
  // Two per step, and two spare.
  static constexpr int32_t kVertexCapacity = 2 * kMaxSteps + 2;
  static constexpr uint32_t kColour = 0x80B4B4B4u;

  // Made by the registry: an arrow from the origin along +y with the
  // shortest steps and its wobble unshifted. It draws no random numbers, so
  // it leaves the strip's arrows as they are.
  CLittleArrow();
  // Grows from position along (sin heading, cos heading, 0).
  CLittleArrow(const Vector3& position, float heading);
  void Update(float dt) override;
  void Render() override;

  int32_t vertexCount = 0;  // two per step laid so far
  std::vector<VertexPosColTex> vertices;  // their texture coordinates go unused
  Vector3 basePosition = Vector3::Zero;
  float heading = 0.0f;
  float length = 0.0f;      // steps to build; the whole part is used
  float widthScale = 1.0f;  // scales the step length
  float phase = 0.0f;       // of the wobble

 private:
  Vector3 growingEnd = Vector3::Zero;  // where the next step begins, once one is laid
};

// Shared by every little arrow and used by nothing else.
extern CRandom LittleArrowRandom;
