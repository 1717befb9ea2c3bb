#pragma once
#include <cstdint>
#include <list>

// Class id of an effect, 0..15; kNoEffect marks an effect that was not made
// by the registry and a timeline row that starts nothing.
using EffectId = int32_t;
constexpr EffectId kNoEffect = 16;

// Base of every visual element: lives for a number of seconds, is updated
// and drawn once per frame by the sequencer, and asks to be retired when its
// time is up.
class CEffect {
 public:
  CEffect() = default;
  virtual ~CEffect() = default;
  CEffect(const CEffect&) = delete;
  CEffect& operator=(const CEffect&) = delete;

  // Called once, from Update, in the frame the remaining time first drops
  // below zero. The base retires the effect at once; effects with an outro
  // override it and retire themselves later.
  virtual void OnExpire();
  // Derived classes call the base first, then read `ending`.
  virtual void Update(float dt);
  virtual void Render() {}

  EffectId GetEffectId() const { return id; }
  void SetDuration(float seconds) { remainingTime = seconds; }
  std::list<CEffect*>& GetChildren() { return children; }
  // Children are updated and drawn right after their parent; the list does
  // not own them.
  void AddChild(CEffect* child) { children.push_back(child); }
  void RemoveChild(CEffect* child) { children.remove(child); }

  EffectId id = kNoEffect;
  bool ending = false;
  float remainingTime = -1.0f;
  std::list<CEffect*> children;
};
