/*
 * Finds effect factories by walking the linked list they register themselves in, and builds
 * effects through them, stamping each with its id and duration.
 */
#include "core/effect_class.h"

#include <cstring>

char* CopyEffectClassName(char* buffer, const char* name) {
  std::strncpy(buffer, name, 256);
  // strncpy adds no terminator when the name fills all 256 characters.
  buffer[256] = '\0';
  return buffer;
}

CEffectClass* FindEffectClass(EffectClassId id) {
  for (CEffectClass* factory = CEffectClass::registryHead; factory; factory = factory->next) {
    if (factory->GetId() == id) return factory;
  }
  return nullptr;
}

std::string EffectClassName(EffectClassId id) {
  char name[257] = "";
  if (CEffectClass* factory = FindEffectClass(id)) factory->GetName(name);
  return name;
}

CEffect* CreateEffect(EffectClassId id, float duration) {
  CEffectClass* factory = FindEffectClass(id);
  if (!factory) return nullptr;
  CEffect* effect = factory->Create();
  effect->id = id;
  effect->SetDuration(duration);
  return effect;
}
