#pragma once
#include <map>
#include <string>
#include <vector>

#include "core/effect_class.h"

// Runs a test against a registry of its own: the real factories are set
// aside and put back afterwards, so doubles can take any id.
class IsolatedRegistry {
 public:
  IsolatedRegistry() : saved(CEffectClass::registryHead) { CEffectClass::registryHead = nullptr; }
  ~IsolatedRegistry() { CEffectClass::registryHead = saved; }

 private:
  CEffectClass* saved;
};

// What every recording double writes to, in call order.
struct EffectLog {
  std::vector<std::string> calls;
  void Add(std::string call) { calls.push_back(std::move(call)); }
};

// An effect that logs its updates, draws and destruction under a name.
class RecordingEffect : public CEffect {
 public:
  RecordingEffect(EffectLog* log, std::string name) : log(log), name(std::move(name)) {}
  ~RecordingEffect() override { log->Add("delete " + name); }
  void OnExpire() override {
    log->Add("expire " + name);
    CEffect::OnExpire();
  }
  void Update(float dt) override {
    CEffect::Update(dt);
    log->Add("update " + name);
  }
  void Render() override { log->Add("render " + name); }

  EffectLog* log;
  std::string name;
};

// A factory of RecordingEffects with a chosen id, linked for its lifetime.
class RecordingEffectClass : public CEffectClass {
 public:
  RecordingEffectClass(EffectClassId id, EffectLog* log) : id(id), log(log) {}
  EffectClassId GetId() override { return id; }
  CEffect* Create() override { return new RecordingEffect(log, std::to_string(static_cast<int>(id)) + "#" + std::to_string(made++)); }
  char* GetName(char* buffer) override { return CopyEffectClassName(buffer, "CRecording"); }
  size_t GetSize() override { return sizeof(RecordingEffect); }

  EffectClassId id;
  EffectLog* log;
  int made = 0;
};
