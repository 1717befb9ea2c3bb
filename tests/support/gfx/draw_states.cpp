/*
 * Replays a list of recorded device calls and produces one DrawState for each draw among them.
 * DrawStates goes through the calls once, keeping the current render states, vertex layout, open
 * pass and a record per effect, and copies them whenever it meets a draw. The lookup methods then
 * read those copies, giving an empty result for names that were not set.
 */
#include "tests/support/gfx/draw_states.h"

namespace gfxtest {

namespace {

// technique and set follow each call at once, while begun and applied are snapshots; draws see
// only the snapshots.
struct EffectRecord {
  std::string technique;  // the selected one
  std::string begun;      // the one selected at Begin
  std::map<std::string, gfx::RecordedCall> set;      // as set so far
  std::map<std::string, gfx::RecordedCall> applied;  // as at the last BeginPass
};

bool SetsParameter(const std::string& call) {
  return call == "SetMatrix" || call == "SetFloat" || call == "SetFloatArray" || call == "SetTexture";
}

}  // namespace

std::vector<float> DrawState::Floats(const std::string& parameter) const {
  const auto found = parameters.find(parameter);
  return found == parameters.end() ? std::vector<float>{} : found->second.Floats();
}

std::string DrawState::Texture(const std::string& parameter) const {
  const auto found = parameters.find(parameter);
  if (found == parameters.end() || found->second.call != "SetTexture") return "";
  return found->second.args.at(2);
}

std::string DrawState::RenderState(const std::string& state) const {
  const auto found = renderStates.find(state);
  return found == renderStates.end() ? "" : found->second;
}

std::vector<DrawState> DrawStates(const std::vector<gfx::RecordedCall>& calls) {
  std::vector<DrawState> draws;
  std::map<std::string, EffectRecord> effects;
  std::map<std::string, std::string> renderStates;
  std::string declaration;
  std::string open;  // the effect with a pass open
  int32_t pass = -1;
  for (const gfx::RecordedCall& call : calls) {
    const std::string& name = call.call;
    if (name == "SetRenderState") {
      renderStates[call.args.at(0)] = call.args.at(1);
    } else if (name == "SetVertexDeclaration") {
      declaration = call.args.at(0);
    } else if (name == "DrawPrimitiveUP" || name == "DrawSubset") {
      // Everything is copied here, so calls later in the record cannot change a draw already
      // collected.
      DrawState state{call, open, "", open.empty() ? -1 : pass, renderStates, declaration, {}};
      if (!open.empty()) {
        state.technique = effects[open].begun;
        state.parameters = effects[open].applied;
      }
      draws.push_back(std::move(state));
      // A mesh draws with a layout of its own, which stays set.
      if (name == "DrawSubset") declaration = call.args.at(0) + " format";
    } else if (name == "SetTechnique") {
      effects[call.args.at(0)].technique = call.args.at(1);
    } else if (SetsParameter(name)) {
      effects[call.args.at(0)].set[call.args.at(1)] = call;
    } else if (name == "Begin") {
      EffectRecord& effect = effects[call.args.at(0)];
      effect.begun = effect.technique;
    } else if (name == "BeginPass") {
      EffectRecord& effect = effects[call.args.at(0)];
      // Copies the whole set, so for SetFloat 1, BeginPass, SetFloat 2, draw, the draw reports 1.
      // The 2 stays in set and shows up from the next BeginPass on.
      effect.applied = effect.set;
      open = call.args.at(0);
      pass = std::stoi(call.args.at(1));
    } else if (name == "EndPass") {
      open.clear();
      pass = -1;
    }
  }
  return draws;
}

}  // namespace gfxtest
