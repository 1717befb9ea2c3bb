#include "core/effect.h"

#include "core/demo.h"

void CEffect::OnExpire() { GetDemo()->Retire(this); }

void CEffect::Update(float dt) {
  remainingTime = remainingTime - dt;
  // Exactly 0 has not expired yet; `ending` guards against a second call.
  if (remainingTime < 0.0f && !ending) {
    ending = true;
    OnExpire();
  }
}
