/*
 * Covers an effect's life from construction to expiry, and its list of children. Update counts
 * remainingTime down by the delta it is given; the first time that falls below zero, `ending` is
 * set and OnExpire is called, once. The counting tests override OnExpire and need no demo, while
 * the base version hands the effect to the demo's retired list.
 */
#include <gtest/gtest.h>

#include "core/demo.h"
#include "support/core/isolated_registry.h"
#include "tests/support/render/recorded_display.h"

namespace {

class CountingEffect : public CEffect {
 public:
  void OnExpire() override { ++expiries; }
  int expiries = 0;
};

TEST(Effect, StartsUnregisteredAndUnexpired) {
  CEffect effect;
  EXPECT_EQ(effect.id, EffectClassId::None);
  EXPECT_EQ(effect.remainingTime, -1.0f);
  EXPECT_FALSE(effect.ending);
  EXPECT_TRUE(effect.children.empty());
}

TEST(Effect, ExpiresOnceWhenTimeFirstDropsBelowZero) {
  CountingEffect effect;
  effect.SetDuration(0.5f);
  effect.Update(0.5f);
  EXPECT_EQ(effect.remainingTime, 0.0f);
  EXPECT_FALSE(effect.ending) << "exactly 0 has not expired";
  EXPECT_EQ(effect.expiries, 0);
  effect.Update(0.001f);
  EXPECT_TRUE(effect.ending);
  EXPECT_EQ(effect.expiries, 1);
  for (int i = 0; i < 5; ++i) effect.Update(1.0f);
  EXPECT_EQ(effect.expiries, 1);
  // 0 - 0.001 - 5 * 1.0 gives about -5.001.
  EXPECT_LT(effect.remainingTime, -5.0f) << "time keeps running after expiry";
}

// A duration of 0 less 0 stays at 0, which is not below zero, so frames that take no time cannot
// expire an effect.
TEST(Effect, ZeroDeltaNeverExpires) {
  CountingEffect effect;
  effect.SetDuration(0.0f);
  for (int i = 0; i < 100; ++i) effect.Update(0.0f);
  EXPECT_EQ(effect.expiries, 0);
  EXPECT_FALSE(effect.ending);
}

TEST(Effect, BaseExpiryRetiresThroughTheSequencer) {
  IsolatedRegistry isolated;  // no loading screen
  rendertest::RecordedDisplay display;
  CDemo demo;
  CEffect* effect = new CEffect();
  effect->SetDuration(0.1f);
  demo.AddEffect(effect);
  effect->Update(0.2f);
  ASSERT_EQ(demo.retired.size(), 1u);
  EXPECT_EQ(demo.retired.front(), effect);
}

TEST(Effect, RemoveChildRemovesEveryOccurrenceOrNothing) {
  CEffect parent, a, b;
  parent.AddChild(&a);
  parent.AddChild(&b);
  parent.AddChild(&a);
  // The list is a, b, a here: both entries for a go and b stays.
  parent.RemoveChild(&a);
  ASSERT_EQ(parent.children.size(), 1u);
  EXPECT_EQ(parent.children.front(), &b);
  CEffect absent;
  parent.RemoveChild(&absent);
  EXPECT_EQ(parent.children.size(), 1u);
}

}  // namespace
