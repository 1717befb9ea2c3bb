/*
 * Turns parsed effect text into linked GL programs and applies their passes before draws.
 * CreateEffect parses the source, then Compile makes one sampler object per declared sampler and
 * one program entry per distinct pair of stages. Applying a pass goes through UseProgram, which
 * makes the program current and uploads the parameter values whose version has moved on, and then
 * binds textures with their samplers. Linked programs can be shared between effects through the
 * device, so each records whose values it holds. GL names are deleted only while the device behind
 * the shared pointer still lives.
 */
#include <map>
#include <utility>

#include "platform/gfx/effect_base.h"
#include "platform/gfx/effect_errors.h"
#include "platform/gfx/effect_parser.h"
#include "platform/gfx/gl_device_impl.h"
#include "platform/gfx/glsl_generator.h"

namespace gfx {
namespace {

// GL packs both filters into one enum: the first half filters within a level, the second chooses
// between levels. Linear with mip Point gives GL_LINEAR_MIPMAP_NEAREST; mip None gives plain
// GL_LINEAR, which reads the base level only. The last return is reached only by a value outside
// the enum.
GLenum MinFilter(Filter min, Filter mip) {
  const bool linear = min == Filter::Linear;
  switch (mip) {
    case Filter::None: return linear ? GL_LINEAR : GL_NEAREST;
    case Filter::Point: return linear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
    case Filter::Linear: return linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
  }
  return GL_NEAREST;
}

GLenum Wrap(Address address) {
  switch (address) {
    case Address::Wrap: return GL_REPEAT;
    case Address::Clamp: return GL_CLAMP_TO_EDGE;
    case Address::Mirror: return GL_MIRRORED_REPEAT;
  }
  return GL_REPEAT;
}

// GL counts the terminating zero in the length and reports 0 when there is no log, so the buffer
// has at least one byte. Returning through c_str() cuts the string at that zero.
std::string ShaderLog(GLuint shader) {
  GLint length = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  std::string log(static_cast<size_t>(std::max(length, 1)), '\0');
  glGetShaderInfoLog(shader, length, nullptr, log.data());
  return log.c_str();
}

std::string ProgramLog(GLuint program) {
  GLint length = 0;
  glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
  std::string log(static_cast<size_t>(std::max(length, 1)), '\0');
  glGetProgramInfoLog(program, length, nullptr, log.data());
  return log.c_str();
}

// Gives a shader the caller must delete, or 0 with the driver's log in *log. The log is read
// before the failed shader is deleted, as it goes with the shader.
GLuint CompileShader(GLenum kind, const std::string& source, std::string* log) {
  GLuint shader = glCreateShader(kind);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    *log = ShaderLog(shader);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

// One pass program of an effect and where its parameters and samplers live.
struct Program {
  std::shared_ptr<GlLinkedProgram> linked;
  std::vector<GLint> locations;     // per parameter; -1 when the program does not use it
  // 0 stands for nothing uploaded yet, so a value is sent only when its version differs from 0.
  std::vector<uint32_t> uploaded;   // per parameter: the value version last uploaded
  struct Binding {
    // Counted over the samplers this program really uses, so it can be lower than the sampler's
    // index in the file.
    uint32_t unit;
    uint32_t sampler;    // index into the file's samplers
    uint32_t parameter;  // its texture parameter
  };
  std::vector<Binding> samplers;
};

// Index chain for a pass: passPrograms[technique][pass] gives an entry of programs, whose bindings
// in turn index samplerObjects and the parameter values. These containers must be replaced
// together.
class GlEffect : public EffectBase, public GlWarmUpEffect {
 public:
  // Needs a living device. The device keeps a plain pointer to this effect, which the destructor
  // takes back.
  GlEffect(std::shared_ptr<GlShared> owner, std::string name, EffectDesc desc)
      : EffectBase(std::move(name), std::move(desc)), shared(std::move(owner)) {
    shared->device->AddWarmUpEffect(this);
  }

  ~GlEffect() override {
    GlDevice* device = shared->device;
    // With the device gone its context took the GL names along; the programs' deleters make the
    // same check and then free only their own memory.
    if (!device) return;
    device->RemoveWarmUpEffect(this);
    device->EnsureCurrent();
    programs.clear();
    for (GLuint s : samplerObjects) {
      // Forgotten before deletion, since GL may hand the same name out again and the state cache
      // would take the new sampler for the one already bound.
      device->ForgetSampler(s);
      glDeleteSamplers(1, &s);
    }
  }

  // Compiles every pass; the reason for a failure goes to *error.
  bool Compile(std::string* error) {
    GlDevice& device = *shared->device;
    const EffectDesc& desc = Desc();
    for (const SamplerDesc& s : desc.samplers) {
      GLuint sampler = 0;
      glGenSamplers(1, &sampler);
      glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(MinFilter(s.minFilter, s.mipFilter)));
      glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, s.magFilter == Filter::Linear ? GL_LINEAR : GL_NEAREST);
      glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, static_cast<GLint>(Wrap(s.addressU)));
      glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, static_cast<GLint>(Wrap(s.addressV)));
      // Pushed in file order, so samplerObjects[i] belongs to desc.samplers[i], as
      // Binding::sampler relies on.
      samplerObjects.push_back(sampler);
    }
    // Passes with the same two stages share one entry: stage pairs (0,1), (0,1), (2,1) link twice
    // and give program indices 0, 0, 1.
    std::map<std::pair<int, int>, uint32_t> byStages;
    passPrograms.resize(desc.techniques.size());
    for (size_t t = 0; t < desc.techniques.size(); ++t) {
      for (const PassDesc& pass : desc.techniques[t].passes) {
        const auto key = std::make_pair(pass.vertexStage, pass.pixelStage);
        auto found = byStages.find(key);
        if (found == byStages.end()) {
          std::string where, log;
          // The pass number is its distance from the start of the technique's array. The sampler
          // unit count starts at 0 and is filled in by Link once known.
          const GlPassIdentity identity{Name(), desc.techniques[t].name,
                                        static_cast<uint32_t>(&pass - desc.techniques[t].passes.data()), 0};
          if (!Link(pass, identity, device.EmulatesClip(), &where, &log)) {
            *error = EffectFileMessages(
                Name(), "technique '" + desc.techniques[t].name + "', pass '" + pass.info.name + "', " + where, log);
            return false;
          }
          // Link appended its program on success, so the new one is the last.
          found = byStages.emplace(key, static_cast<uint32_t>(programs.size() - 1)).first;
        }
        passPrograms[t].push_back(found->second);
      }
    }
    passAlphaFollowsVertex.resize(desc.techniques.size());
    for (size_t t = 0; t < desc.techniques.size(); ++t) {
      // Kept per pass and not per program, because two passes with the same stages may be
      // annotated differently. A missing annotation counts as false.
      for (const PassDesc& pass : desc.techniques[t].passes)
        passAlphaFollowsVertex[t].push_back(pass.info.FloatAnnotation(kAlphaFollowsVertex).value_or(0.0f) != 0.0f);
    }
    return true;
  }

 protected:
  uint32_t ReadDeviceState(RenderState state) const override { return shared->device->GetRenderState(state); }
  void WriteDeviceState(RenderState state, uint32_t value) override { shared->device->SetRenderState(state, value); }

  bool ApplyPass(uint32_t techniqueIndex, uint32_t passIndex) override {
    GlDevice* device = shared->device;
    if (!device) return false;
    // The values wait, marked as not uploaded, for the first pass drawn.
    if (device->Discarding()) return true;
    const Program& program = UseProgram(techniqueIndex, passIndex);
    device->SetAlphaFollowsVertex(passAlphaFollowsVertex[techniqueIndex][passIndex]);
    const auto& values = Values();
    for (const Program::Binding& b : program.samplers) {
      // The cast gives null for an unset parameter too; texture 0 is then bound, so the unit does
      // not keep what an earlier pass left there.
      auto* texture = dynamic_cast<GlTexture*>(values[b.parameter].texture.get());
      if (texture) device->ResolveSamples(texture->Target());
      device->BindTexture(b.unit, texture ? texture->Name() : 0, samplerObjects[b.sampler]);
    }
    return true;
  }

  const std::string& EffectName() const override { return Name(); }

  // The technique and pass are checked here, so ApplyForWarmUp can index with them once this has
  // returned a program.
  GLuint WarmUpProgram(std::string_view technique, uint32_t pass) const override {
    const int t = Desc().FindTechnique(technique);
    if (t < 0 || pass >= passPrograms[static_cast<size_t>(t)].size()) return 0;
    return programs[passPrograms[static_cast<size_t>(t)][pass]].linked->name;
  }

  bool ApplyForWarmUp(std::string_view technique, uint32_t pass, std::span<const GLuint> textures) override {
    if (!WarmUpProgram(technique, pass)) return false;
    const Program& program = UseProgram(static_cast<uint32_t>(Desc().FindTechnique(technique)), pass);
    // Units beyond the given textures get 0. With two textures and three bindings, unit 2 is bound
    // to none.
    for (const Program::Binding& b : program.samplers)
      shared->device->BindTexture(b.unit, b.unit < textures.size() ? textures[b.unit] : 0, samplerObjects[b.sampler]);
    return true;
  }

  // Makes the pass's program current with the parameter values it lacks.
  const Program& UseProgram(uint32_t techniqueIndex, uint32_t passIndex) {
    Program& program = programs[passPrograms[techniqueIndex][passIndex]];
    // Must come before the uploads: glUniform calls write to whichever program is current.
    shared->device->UseProgram(program.linked->name);
    // A program shared with another effect holds that one's values.
    if (program.linked->valuesOf != this) {
      std::fill(program.uploaded.begin(), program.uploaded.end(), 0u);
      program.linked->valuesOf = this;
    }
    const EffectDesc& desc = Desc();
    const auto& values = Values();
    for (size_t i = 0; i < program.locations.size(); ++i) {
      const GLint location = program.locations[i];
      // After version 4 was uploaded, later passes skip the value until its version changes.
      // Parameters the program does not use have location -1 and are passed over.
      if (location < 0 || program.uploaded[i] == values[i].version) continue;
      Upload(desc.parameters[i], location, values[i].floats);
      program.uploaded[i] = values[i].version;
    }
    return program;
  }

  void ReleasePasses() override {
    if (shared->device) shared->device->UseProgram(0);
  }

  // The new passes are compiled by an effect of their own, which then
  // takes the old ones away with it.
  bool ReplacePasses(const EffectDesc& newer, std::string* error) override {
    // Building aside means a failed compile leaves this effect's passes as they were. After the
    // swaps the replacement's destructor deletes the old samplers and drops the old programs.
    GlEffect replacement(shared, Name(), newer);
    if (!replacement.Compile(error)) return false;
    std::swap(programs, replacement.programs);
    std::swap(passPrograms, replacement.passPrograms);
    std::swap(passAlphaFollowsVertex, replacement.passAlphaFollowsVertex);
    std::swap(samplerObjects, replacement.samplerObjects);
    // The values the programs hold were the replacement's, which is going.
    for (Program& program : programs) program.linked->valuesOf = nullptr;
    return true;
  }

 private:
  // Writes to the current program. n counts array elements, not floats: a Vec4 array of 3 has n =
  // 3 and reads 12 floats from v.
  static void Upload(const ParameterDesc& p, GLint location, const std::vector<float>& v) {
    const auto n = static_cast<GLsizei>(p.ElementCount());
    switch (p.type) {
      case ParamType::Float: glUniform1fv(location, n, v.data()); break;
      case ParamType::Vec2: glUniform2fv(location, n, v.data()); break;
      case ParamType::Vec3: glUniform3fv(location, n, v.data()); break;
      case ParamType::Vec4: glUniform4fv(location, n, v.data()); break;
      // Row-major floats as they are: GLSL's M * v is then the row-vector v x M.
      case ParamType::Mat4: glUniformMatrix4fv(location, n, GL_FALSE, v.data()); break;
      case ParamType::Int: {
        // Values are stored as floats whatever the type; the conversion drops the fraction, so 2.9
        // becomes 2.
        std::vector<GLint> ints(v.begin(), v.end());
        glUniform1iv(location, n, ints.data());
        break;
      }
      case ParamType::Texture: break;
    }
  }

  // False with what failed in *where and the driver's words in *log.
  bool Link(const PassDesc& pass, GlPassIdentity identity, bool emulateClip, std::string* where, std::string* log) {
    const EffectDesc& desc = Desc();
    const GlslSources sources = GenerateGlsl(desc, pass, emulateClip);
    const std::string vertexName =
        pass.vertexStage >= 0 ? desc.stages[static_cast<size_t>(pass.vertexStage)].name : "(pre-transformed)";
    const std::string& pixelName = desc.stages[static_cast<size_t>(pass.pixelStage)].name;
    Program program;
    // The zero byte marks where the vertex source ends, so two different pairs of sources cannot
    // join into the same key.
    const std::string key = sources.vertex + '\0' + sources.fragment;
    program.linked = shared->device->FindLinkedProgram(key);
    const bool linkedHere = !program.linked;
    if (linkedHere) {
      const GLuint name = LinkProgram(sources, vertexName, pixelName, where, log);
      if (!name) return false;
      // Owned from here on, so the early return for too many samplers below also deletes a program
      // linked here.
      program.linked = MakeLinkedProgram(name);
    }
    const GLuint name = program.linked->name;
    const GLuint block = glGetUniformBlockIndex(name, kDeviceBlockName);
    // Binding point 0 is where the shared device block is read from; a program that does not use
    // the block has no index and is left alone.
    if (block != GL_INVALID_INDEX) glUniformBlockBinding(name, block, 0);
    // One entry per parameter in file order, so locations, uploaded and the values share an index.
    // Textures get -1 because they are reached through sampler units instead.
    for (const ParameterDesc& p : desc.parameters)
      program.locations.push_back(p.type == ParamType::Texture ? -1 : glGetUniformLocation(name, p.name.c_str()));
    program.uploaded.assign(desc.parameters.size(), 0);
    shared->device->UseProgram(name);
    for (size_t s = 0; s < desc.samplers.size(); ++s) {
      const GLint location = glGetUniformLocation(name, desc.samplers[s].name.c_str());
      // A sampler the program does not use takes no unit. With samplers 0, 1 and 2 and the second
      // unused, the units are 0 and 1 and their sampler indices 0 and 2.
      if (location < 0) continue;
      const auto unit = static_cast<uint32_t>(program.samplers.size());
      if (unit >= GlDevice::kMaxTextureUnits) {
        *where = vertexName + " with " + pixelName;
        *log = "more than " + std::to_string(GlDevice::kMaxTextureUnits) + " samplers in one pass";
        return false;
      }
      glUniform1i(location, static_cast<GLint>(unit));
      program.samplers.push_back(
          {unit, static_cast<uint32_t>(s), static_cast<uint32_t>(desc.FindParameter(desc.samplers[s].texture))});
    }
    shared->device->UseProgram(0);
    // A program found by its key was already noted and kept when it was first linked. Doing this
    // after the sampler loop means a program refused there is not offered to other effects.
    if (linkedHere) {
      identity.samplerUnits = static_cast<uint32_t>(program.samplers.size());
      shared->device->NotePassProgram(name, std::move(identity));
      shared->device->KeepLinkedProgram(key, program.linked);
    }
    programs.push_back(std::move(program));
    return true;
  }

  // The program of both stages; 0 with what failed in *where and the
  // driver's words in *log.
  static GLuint LinkProgram(const GlslSources& sources, const std::string& vertexName, const std::string& pixelName,
                            std::string* where, std::string* log) {
    const GLuint vertex = CompileShader(GL_VERTEX_SHADER, sources.vertex, log);
    if (!vertex) {
      *where = "vertex stage " + vertexName;
      return 0;
    }
    const GLuint fragment = CompileShader(GL_FRAGMENT_SHADER, sources.fragment, log);
    if (!fragment) {
      // The vertex stage already compiled and has no owner yet, so it is deleted by hand.
      glDeleteShader(vertex);
      *where = "pixel stage " + pixelName;
      return 0;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // Detached, the stages go with their compiled form: only the linked
    // program is kept, not a second copy per stage for the whole run.
    glDetachShader(program, vertex);
    glDetachShader(program, fragment);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
      *where = "linking " + vertexName + " with " + pixelName;
      *log = ProgramLog(program);
      glDeleteProgram(program);
      return 0;
    }
    return program;
  }

  // Deleted with its last user, while the device lives.
  std::shared_ptr<GlLinkedProgram> MakeLinkedProgram(GLuint name) const {
    // The deleter holds the GlShared and not the effect, since another effect may keep the program
    // after this one is gone. It makes the context current first, as the last user may go while
    // another device is drawn with.
    return {new GlLinkedProgram{name, nullptr}, [owner = shared](GlLinkedProgram* linked) {
              if (GlDevice* device = owner->device) {
                device->EnsureCurrent();
                device->ForgetProgram(linked->name);
                glDeleteProgram(linked->name);
              }
              delete linked;
            }};
  }

  std::shared_ptr<GlShared> shared;
  std::vector<Program> programs;
  std::vector<std::vector<uint32_t>> passPrograms;  // per technique, per pass: index into programs
  std::vector<std::vector<bool>> passAlphaFollowsVertex;  // per technique, per pass
  std::vector<GLuint> samplerObjects;
};

}  // namespace

std::shared_ptr<Effect> GlDevice::CreateEffect(std::string_view source, std::string_view name) {
  std::string error;
  std::optional<EffectDesc> desc = ParseEffect(source, name, &error);
  std::shared_ptr<GlEffect> effect;
  if (desc) {
    effect = std::make_shared<GlEffect>(shared, std::string(name), std::move(*desc));
    // Dropping the effect releases whatever was built before the failure. Parse and compile errors
    // both end in the one report below, and the caller gets null.
    if (!effect->Compile(&error)) effect.reset();
  }
  if (!effect) ReportEffectFailure(error);
  return effect;
}

}  // namespace gfx
