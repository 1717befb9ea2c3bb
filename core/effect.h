#pragma once
#include <cstdint>
#include <list>

// The effect classes by id, 0..15; None marks an effect that was not made
// by the registry and a timeline row that starts nothing.
enum class EffectClassId : int32_t {
  Loading = 0,
  Background = 1,
  QarnLogo = 2,
  UKLogo = 3,
  MainLogo = 4,
  Logo08 = 5,
  Strip = 6,
  Logo3D = 7,
  Arrow = 8,
  LittleArrow = 9,
  VoxelCubes = 10,
  Scroller = 11,
  ZoomText = 12,
  RGBSplit = 13,
  Wireframe = 14,
  InfoText = 15,
  None = 16,
};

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
  // True for effects that draw straight onto the back buffer after the RGB
  // split (the information panels), so the split never touches them.
  virtual bool DrawnAfterSplit() const { return false; }

  EffectClassId GetEffectId() const { return id; }
  void SetDuration(float seconds) { remainingTime = seconds; }
  std::list<CEffect*>& GetChildren() { return children; }
  // Children are updated and drawn right after their parent; the list does
  // not own them.
  void AddChild(CEffect* child) { children.push_back(child); }
  void RemoveChild(CEffect* child) { children.remove(child); }

  EffectClassId id = EffectClassId::None;
  bool ending = false;
  float remainingTime = -1.0f;
  std::list<CEffect*> children;
};
