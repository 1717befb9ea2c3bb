#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/effect.h"
#include "platform/gfx/effect_desc.h"

namespace gfx {

// What both backends' effects share: parameter values by name, the selected
// technique, the Begin/BeginPass/End bracket and the saving and restoring
// of the states the passes set. A backend adds how a pass is applied.
class EffectBase : public Effect {
 public:
  EffectBase(std::string name, EffectDesc desc);

  using Effect::SetMatrix;
  const std::string& Name() const override { return name; }
  bool SetTechnique(std::string_view technique) override;
  bool SetMatrix(std::string_view parameter, const float* matrix16) override;
  bool SetFloat(std::string_view parameter, float value) override;
  bool SetFloatArray(std::string_view parameter, const float* values, uint32_t count) override;
  bool SetTexture(std::string_view parameter, const std::shared_ptr<Texture>& texture) override;
  bool Begin(uint32_t* passCount) override;
  bool BeginPass(uint32_t pass) override;
  void EndPass() override;
  void End() override;
  const PassInfo* GetPass(std::string_view technique, uint32_t index) const override;
  const PassInfo* GetPassByName(std::string_view technique, std::string_view pass) const override;
  bool Rebuild(std::string_view source, std::string* error) override;

 protected:
  struct Value {
    std::vector<float> floats;
    std::shared_ptr<Texture> texture;
    uint32_t version = 1;  // bumped by every set; backends upload what changed
  };

  const EffectDesc& Desc() const { return desc; }
  const std::vector<Value>& Values() const { return values; }

  virtual uint32_t ReadDeviceState(RenderState state) const = 0;
  virtual void WriteDeviceState(RenderState state, uint32_t value) = 0;
  // Programs and parameter values of one pass of the current technique.
  virtual bool ApplyPass(uint32_t techniqueIndex, uint32_t passIndex) = 0;
  // After End: the effect's programs are no longer in use.
  virtual void ReleasePasses() = 0;
  // Compiles the passes of a new version of the file and, when all of them
  // compile, draws with those from now on; otherwise false with why in
  // *error and the passes in use stay.
  virtual bool ReplacePasses(const EffectDesc& newer, std::string* error) = 0;

 private:
  Value* FloatValue(std::string_view parameter);

  std::string name;
  EffectDesc desc;
  std::vector<Value> values;
  int technique = -1;
  bool begun = false;
  bool inPass = false;
  std::vector<StateSetting> saved;
};

}  // namespace gfx
