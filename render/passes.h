#pragma once
#include <cstdint>
#include <cstddef>
#include <memory>
#include <type_traits>

#include "platform/gfx/device.h"
#include "platform/base/vertex_types.h"

// A borrowed callable run for each pass, taking the pass index or nothing.
// It neither copies nor allocates, so the pass loop costs nothing per draw;
// it only lives as long as the call it is passed to.
class PassStep {
 public:
  PassStep() = default;
  PassStep(std::nullptr_t) {}
  template <typename F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, PassStep> &&
             (std::is_invocable_v<F&, uint32_t> || std::is_invocable_v<F&>))
  PassStep(F&& step)  // NOLINT(google-explicit-constructor): lambdas convert at the call
      : object(const_cast<void*>(static_cast<const void*>(std::addressof(step)))), call(&Call<std::remove_reference_t<F>>) {}

  explicit operator bool() const { return call != nullptr; }
  void operator()(uint32_t pass) const { call(object, pass); }

 private:
  template <typename F>
  static void Call(void* object, uint32_t pass) {
    F& step = *static_cast<F*>(object);
    if constexpr (std::is_invocable_v<F&, uint32_t>) {
      step(pass);
    } else {
      step();
    }
  }

  void* object = nullptr;
  void (*call)(void*, uint32_t) = nullptr;
};

// The pass loop of every drawing through a program: Begin, then for each
// pass BeginPass, drawOnePass(pass), EndPass, then End. False, drawing
// nothing, when there is no program or Begin gives no pass.
bool RunPasses(gfx::Effect* program, PassStep drawOnePass);
// The same with a step before each BeginPass, for passes that first pick
// their target or change their geometry.
bool RunPasses(gfx::Effect* program, PassStep beforePass, PassStep drawOnePass);

// Sets the vertex layout, then every pass of the program's technique draws
// `count` primitives from user memory. False when nothing was drawn.
template <typename Vertex>
bool DrawUserPrimitives(gfx::Effect* program, VertexLayout layout, gfx::PrimitiveType type, uint32_t count,
                        const Vertex* vertices);

// The layout-free core of DrawUserPrimitives, for vertices of a layout of
// their own: the caller has set the layout.
bool DrawUserPrimitivesWithStride(gfx::Effect* program, gfx::PrimitiveType type, uint32_t count,
                                  const void* vertices, uint32_t stride);
// Sets the layout of that index on the device; nothing without a device.
void SetVertexLayout(VertexLayout layout);

template <typename Vertex>
bool DrawUserPrimitives(gfx::Effect* program, VertexLayout layout, gfx::PrimitiveType type, uint32_t count,
                        const Vertex* vertices) {
  SetVertexLayout(layout);
  return DrawUserPrimitivesWithStride(program, type, count, vertices, sizeof(Vertex));
}
