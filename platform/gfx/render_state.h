#pragma once
#include <cstdint>
#include <span>

namespace gfx {

// The fixed-function states the program sets. Values are passed as uint32_t
// (booleans as 0/1, AlphaRef as 0..255, the rest as the enums below).
enum class RenderState : uint32_t {
  ZEnable,           // depth test (less or equal)
  ZWriteEnable,      // depth writes
  AlphaBlendEnable,  // blend with SrcBlend / DestBlend
  SrcBlend,
  DestBlend,
  AlphaTestEnable,   // drop pixels whose 8-bit alpha fails AlphaFunc against AlphaRef
  AlphaRef,
  AlphaFunc,
  CullMode,
  FillMode,
  Lighting,          // accepted and kept; there is no fixed-function lighting to switch
};
inline constexpr uint32_t kRenderStateCount = 11;

// Winding is judged on the target as seen: origin top-left, y down.
enum class Cull : uint32_t { None, CW, CCW };
enum class Fill : uint32_t { Solid, Wireframe };
enum class Blend : uint32_t { Zero, One, SrcAlpha, InvSrcAlpha };
enum class Compare : uint32_t { Never, Less, Equal, LessEqual, Greater, NotEqual, GreaterEqual, Always };

// Every state in one word, so a draw compares one value to see whether
// anything has to reach the driver.
class RenderStateBlock {
 public:
  // The device's values before anyone sets a state.
  static RenderStateBlock Defaults();
  // The block a Word() gave, each value kept to what Set allows.
  static RenderStateBlock FromWord(uint32_t word);

  void Set(RenderState state, uint32_t value);
  uint32_t Get(RenderState state) const;
  uint32_t Word() const { return word; }
  bool operator==(const RenderStateBlock&) const = default;

 private:
  uint32_t word = 0;
};

const char* RenderStateName(RenderState state);
// The names of a state's values, indexed by value: the words effect files
// use (matched without regard to case) and the names call logs show.
// Booleans are "false" and "true"; AlphaRef, a number, has none.
std::span<const char* const> RenderStateValueNames(RenderState state);
// Switched on by any value but 0.
bool IsBooleanState(RenderState state);

}  // namespace gfx
