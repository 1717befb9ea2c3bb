#pragma once

namespace gfx {
class Effect;
}

// Full-screen post effects run one after another on the captured scene
// (scene_targets.h), each reading the last result and writing the other
// post target, then the result copied onto the target bound before.
// Use: ResetPostChain, ApplyPostEffect one or more times, PresentPostResult.
//
// A program's "PostProcess" passes may carry the annotations fScaleX and
// fScaleY: factors by which the pass shrinks or grows the working region,
// which stays anchored at the targets' top-left corner. Outside the region a
// pass wrote, its target holds transparent white. The post targets are the
// chain's alone: nothing else draws on them. A pass annotated
// fPlainEnlargement = 1 (the only pass of its program, a copy through a
// linear sampler with clamped edges) that brings the region back to the
// whole targets is left to the presentation when nothing follows it.

// Remembers the current target and restores the full-size post quad.
void ResetPostChain();
// One effect; a missing program leaves the chain as it was.
void ApplyPostEffect(gfx::Effect* program);
// Binds the remembered target again and blends the last result onto it
// with the scene program's "RenderNoLight" (the region of the last pass
// drawn stretched over the picture when an enlargement was left to it);
// then, after a capture of all four scene targets, the velocity targets
// trade places.
void PresentPostResult();
