#pragma once
#include <concepts>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gfx {

class Texture;

struct Annotation {
  std::string name;
  float value;
};

// What a caller may learn about one pass: its name and float annotations.
// A pass annotation: non-zero when the pass's pixel alpha is the vertex
// alpha times something, so the device may drop a draw whose vertices all
// have alpha 0 where blending or the alpha test make it change nothing.
inline constexpr std::string_view kAlphaFollowsVertex = "fAlphaFollowsVertex";

struct PassInfo {
  std::string name;
  std::vector<Annotation> annotations;

  std::optional<float> FloatAnnotation(std::string_view annotation) const;
};

// A compiled effect file (format: platform/gfx/EFFECT_FORMAT.md). Parameters
// are set by name at any time and reach the shaders at the next BeginPass.
// Setters return false, and change nothing, when the effect has no such
// parameter of a fitting type.
//
// Begin saves the device states the technique's passes set and End puts
// them back, so pass states never leak into later draws.
class Effect {
 public:
  virtual ~Effect() = default;

  // The asset name it was loaded under, for messages.
  virtual const std::string& Name() const = 0;

  // An unknown name leaves no technique selected, so the next Begin fails.
  virtual bool SetTechnique(std::string_view technique) = 0;
  // 16 floats row after row, uploaded unchanged: the shader's M * v is the
  // row-vector product v x M.
  virtual bool SetMatrix(std::string_view parameter, const float* matrix16) = 0;
  template <typename M>
    requires requires(const M& m) {
      { m.Data() } -> std::convertible_to<const float*>;
    }
  bool SetMatrix(std::string_view parameter, const M& matrix) {
    return SetMatrix(parameter, matrix.Data());
  }
  // Sets the first component of a float, vector or float array parameter.
  virtual bool SetFloat(std::string_view parameter, float value) = 0;
  // Copies count floats, packed, from the first component on (at most the
  // parameter's size): two for a vec2, 30 for a vec2[15].
  virtual bool SetFloatArray(std::string_view parameter, const float* values, uint32_t count) = 0;
  virtual bool SetTexture(std::string_view parameter, const std::shared_ptr<Texture>& texture) = 0;

  // Starts the selected technique: *passCount gets its number of passes.
  // False (and 0) when no technique is selected or Begin is already open.
  virtual bool Begin(uint32_t* passCount) = 0;
  // Applies pass i: its programs, the parameter values and its states.
  virtual bool BeginPass(uint32_t pass) = 0;
  virtual void EndPass() = 0;
  // Restores the states saved by Begin.
  virtual void End() = 0;

  // Pass lookup for annotations (such as fScaleX, fScaleY); none when the
  // technique or pass does not exist.
  virtual const PassInfo* GetPass(std::string_view technique, uint32_t index) const = 0;
  virtual const PassInfo* GetPassByName(std::string_view technique, std::string_view pass) const = 0;

  // Compiles a changed version of the effect file into this same effect, so
  // every holder of it draws with the new passes from the next Begin on:
  // parameters the new file still has with the same type keep their
  // values, and the technique stays selected by name. When the file does
  // not parse or compile nothing changes, and *error says why. Never
  // between Begin and End.
  virtual bool Rebuild(std::string_view source, std::string* error) = 0;
};

}  // namespace gfx
