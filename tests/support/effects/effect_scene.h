#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "core/effect.h"
#include "core/effect_class.h"
#include "tests/support/effects/recorded_scene.h"
#include "tests/support/effects/scene_data.h"

namespace scenetest {

// A recorded scene for one effect class, with every test picture preloaded
// into the caches once for the test program.
template <typename Effect, EffectClassId kClass>
class EffectScene : public RecordedScene {
 protected:
  static void SetUpTestSuite() {
    RecordedScene::SetUpTestSuite();
    PreloadEverything();
  }
  // A new effect of the class, made by its factory and run by the sequencer.
  Effect* Start(float duration) {
    auto* effect = dynamic_cast<Effect*>(CreateEffect(kClass, duration));
    demo->AddEffect(effect);
    return effect;
  }
  // The draws of one Render.
  std::vector<RecordedDraw> RenderDraws(Effect* effect) {
    Device().ClearCalls();
    effect->Render();
    return Draws();
  }
  // The draw of a Render that makes exactly one.
  RecordedDraw RenderDraw(Effect* effect) {
    const std::vector<RecordedDraw> draws = RenderDraws(effect);
    EXPECT_EQ(draws.size(), 1u);
    return draws.empty() ? RecordedDraw{} : draws[0];
  }
};

}  // namespace scenetest
