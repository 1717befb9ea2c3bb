#pragma once

namespace scenetest {

// What the effects keep process-wide back as at program start: the arrow,
// little-arrow and strip generators at their seed, no showcase objects, the
// zoom text not started. The scene fixtures call it before and after each
// test, so a test builds "the first arrow of a run" whatever ran before.
void ResetEffectsToProgramStart();

}  // namespace scenetest
