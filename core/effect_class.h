#pragma once
#include <cstddef>
#include <string>

#include "core/effect.h"
#include "core/registry.h"

// A factory of one effect class, found by id. Factories are globals that
// register themselves before main runs, so the sequencer never names an
// effect class in code.
class CEffectClass : public CRegistered<CEffectClass> {
 public:
  // Links itself once it is a CEffectClass: linking from the base's
  // constructor would treat a half-built object as one.
  CEffectClass() : CRegistered<CEffectClass>(false) { Link(); }
  virtual EffectClassId GetId() = 0;
  virtual CEffect* Create() = 0;
  // Copies at most 256 characters of the name and always writes a zero at
  // index 256: the buffer must hold 257 characters.
  virtual char* GetName(char* buffer) = 0;
  virtual size_t GetSize() = 0;

 protected:
  ~CEffectClass() = default;
};

char* CopyEffectClassName(char* buffer, const char* name);

template <class T>
class CEffectClassImpl : public CEffectClass {
 public:
  CEffect* Create() override { return new T(); }
  size_t GetSize() override { return sizeof(T); }

 protected:
  ~CEffectClassImpl() = default;
};

// The factory of each effect class: `CC<Name>` and its one global object.
#define DEFINE_EFFECT_CLASS(Name, effectId)                                   \
  class CC##Name final : public CEffectClassImpl<C##Name> {                   \
   public:                                                                    \
    EffectClassId GetId() override { return effectId; }                       \
    char* GetName(char* buffer) override {                                    \
      return CopyEffectClassName(buffer, "C" #Name);                          \
    }                                                                         \
  };                                                                          \
  CC##Name g_cc##Name

// The registered factory with that id; none when no factory has it.
CEffectClass* FindEffectClass(EffectClassId id);

// The name of the registered class with that id ("CStrip"); empty when no
// factory has the id.
std::string EffectClassName(EffectClassId id);

// A new effect of the class with that id, its remaining time set to the
// duration; none when no factory has the id.
CEffect* CreateEffect(EffectClassId id, float duration);
