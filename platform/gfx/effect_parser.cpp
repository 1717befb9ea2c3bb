/*
 * Turns the text of an effect file into an EffectDesc in one forward read followed by checks on
 * the whole file. ParseFile looks at the word at the start of each top-level item and hands it to
 * the parser for that declaration, or to CaptureCode when it is plain GLSL. Names that refer to
 * other declarations are only noted while reading and are resolved in Check, so a file may use a
 * stage or texture before declaring it. A failing step returns false up the whole chain, and the
 * message left by the first failure is what the caller gets.
 */
#include "platform/gfx/effect_parser.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>

namespace gfx {
namespace {

// The enumeration names only TexCoord0, so the next one has to be computed.
constexpr Semantic kTexCoord1 = static_cast<Semantic>(static_cast<uint32_t>(Semantic::TexCoord0) + 1);

// The cast matters: the character functions are undefined for negative values, which a plain char
// above 127 can have.
bool IsIdentStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool IsIdentChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Used for setting names and their values. Declaration keywords and declared names are compared
// with case.
bool EqualsNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// Reads the file token by token where our declarations are, and hands the
// GLSL in between over as it stands.
class Parser {
 public:
  // Keeps views only, so both texts must outlive the parser; what goes into desc is copied.
  Parser(std::string_view source, std::string_view effectName) : src(source), name(effectName) {}

  std::optional<EffectDesc> Run(std::string* error) {
    // Check runs only on a file that was read to its end. desc is moved out on success, so a
    // parser is good for one Run.
    if (!ParseFile() || !Check()) {
      if (error) *error = message;
      return std::nullopt;
    }
    return std::move(desc);
  }

 private:
  // --- characters ---

  // Declarations ask in file order, so the count carries on from the last
  // answer; only a failure looks back, once.
  int LineAt(size_t at) {
    at = std::min(at, src.size());
    if (at < lineCountedTo) {
      lineCountedTo = 0;
      linesBefore = 0;
    }
    linesBefore += static_cast<int>(std::count(src.begin() + static_cast<long>(lineCountedTo),
                                               src.begin() + static_cast<long>(at), '\n'));
    lineCountedTo = at;
    return 1 + linesBefore;
  }

  bool Fail(size_t at, const std::string& what) {
    // The first message wins, since later ones would only be consequences of it. Returning false
    // lets callers write return Fail(...).
    if (message.empty()) message = std::string(name) + ":" + std::to_string(LineAt(at)) + ": " + what;
    return false;
  }

  bool AtEnd() const { return pos >= src.size(); }
  // Gives '\0' past the end, so callers can look ahead without a bounds check, and a test for a
  // real character fails there.
  char Peek(size_t ahead = 0) const { return pos + ahead < src.size() ? src[pos + ahead] : '\0'; }

  // Skips one comment starting at pos; false if there is none.
  bool SkipComment() {
    if (Peek() == '/' && Peek(1) == '/') {
      while (!AtEnd() && Peek() != '\n') ++pos;
      return true;
    }
    if (Peek() == '/' && Peek(1) == '*') {
      const size_t end = src.find("*/", pos + 2);
      // Cannot fail from here, as the result only says whether a comment was skipped. The place is
      // kept for ParseFile, and pos moves to the end so that every loop stops.
      if (end == std::string_view::npos && unclosedComment == std::string_view::npos) unclosedComment = pos;
      pos = end == std::string_view::npos ? src.size() : end + 2;
      return true;
    }
    return false;
  }

  void SkipSpace() {
    while (!AtEnd()) {
      if (std::isspace(static_cast<unsigned char>(Peek()))) {
        ++pos;
      } else if (!SkipComment()) {
        return;
      }
    }
  }

  // Moves pos over space and comments but not over the word, so pos then stands on its first
  // letter. Callers that add the keyword's length to pos rely on that. Empty when no identifier
  // starts there.
  std::string_view PeekIdentifier() {
    SkipSpace();
    size_t end = pos;
    if (end < src.size() && IsIdentStart(src[end]))
      while (end < src.size() && IsIdentChar(src[end])) ++end;
    return src.substr(pos, end - pos);
  }

  bool ReadIdentifier(std::string& out, const char* what) {
    const std::string_view id = PeekIdentifier();
    if (id.empty()) return Fail(pos, std::string("expected ") + what);
    out = std::string(id);
    pos += id.size();
    return true;
  }

  // Space is skipped even when the character does not match. At the end of the source this is
  // false, so a while (!Accept('}')) loop ends through the failing read in its body.
  bool Accept(char c) {
    SkipSpace();
    if (Peek() != c) return false;
    ++pos;
    return true;
  }

  bool Expect(char c) {
    if (Accept(c)) return true;
    return Fail(pos, std::string("expected '") + c + "'");
  }

  bool ReadNumber(float& out) {
    SkipSpace();
    size_t end = pos;
    if (end < src.size() && (src[end] == '-' || src[end] == '+')) ++end;
    // Collects digits and dots loosely and leaves the judgement to strtof below: "1.2.3" is taken
    // whole, strtof stops after "1.2", and the number is refused. The same happens to "1e" without
    // an exponent.
    const size_t digits = end;
    while (end < src.size() && (std::isdigit(static_cast<unsigned char>(src[end])) || src[end] == '.')) ++end;
    if (end == digits) return Fail(pos, "expected a number");
    if (end < src.size() && (src[end] == 'e' || src[end] == 'E')) {
      ++end;
      if (end < src.size() && (src[end] == '-' || src[end] == '+')) ++end;
      while (end < src.size() && std::isdigit(static_cast<unsigned char>(src[end]))) ++end;
    }
    // Copied because strtof needs a terminated string, which a view into the source is not.
    const std::string text(src.substr(pos, end - pos));
    char* stop = nullptr;
    out = std::strtof(text.c_str(), &stop);
    if (stop != text.c_str() + text.size()) return Fail(pos, "malformed number '" + text + "'");
    pos = end;
    // Takes the GLSL suffix, so 0.5f reads like 0.5.
    if (Peek() == 'f' || Peek() == 'F') ++pos;
    return true;
  }

  // From an opening brace at pos to its closing brace, comments skipped.
  bool CaptureBlock(std::string& out) {
    SkipSpace();
    if (Peek() != '{') return Fail(pos, "expected '{'");
    const size_t start = pos;
    int depth = 0;
    while (!AtEnd()) {
      // Braces inside comments must not count, yet the comments stay in the text, which is cut
      // from start in one piece. Line numbers within the block therefore still fit the file.
      if (SkipComment()) continue;
      const char c = src[pos++];
      if (c == '{') ++depth;
      // For "{ a { b } }" depth goes 1, 2, 1, 0 and the block ends at the last brace.
      if (c == '}' && --depth == 0) {
        out = std::string(src.substr(start, pos - start));
        return true;
      }
    }
    return Fail(start, "unclosed '{'");
  }

  // Plain GLSL at the top level: one preprocessor line, or one declaration
  // or function up to its ';' or closing brace.
  bool CaptureCode() {
    const size_t start = pos;
    if (Peek() == '#') {
      while (!AtEnd() && Peek() != '\n') {
        // A backslash before the newline continues the line, so a #define over several lines stays
        // one chunk. The closing newline is left unread.
        if (Peek() == '\\' && Peek(1) == '\n') ++pos;
        ++pos;
      }
    } else {
      int depth = 0;
      while (!AtEnd()) {
        if (SkipComment()) continue;
        const char c = src[pos++];
        // Semicolons inside brackets do not end the item, so a for loop in a function body is
        // passed over.
        if (c == '{' || c == '(' || c == '[') ++depth;
        if (c == ')' || c == ']') --depth;
        // A function ends here at its last brace. So does a struct, whose ';' then becomes a chunk
        // of its own on the next round of ParseFile.
        if (c == '}' && --depth == 0) break;
        if (c == ';' && depth == 0) break;
      }
      // Only running off the end leaves depth other than 0, so the message points at the start of
      // the item, where the search for the fault begins.
      if (depth != 0) return Fail(start, "unbalanced brackets in GLSL code");
    }
    // The line belongs to the first character of the chunk, not to where reading stopped.
    desc.code.push_back({std::string(src.substr(start, pos - start)), LineAt(start)});
    return true;
  }

  // --- declarations ---

  bool ParseFile() {
    for (;;) {
      SkipSpace();
      // Must come before the test for the end: an unclosed comment has moved pos there, and the
      // rest of the file would otherwise be dropped without a word.
      if (unclosedComment != std::string_view::npos) return Fail(unclosedComment, "unclosed comment");
      if (AtEnd()) return true;
      // The whole word is compared, so a GLSL item starting with a name such as vertexCount still
      // goes to CaptureCode. A top-level uniform is taken as a parameter in every case.
      const std::string_view id = PeekIdentifier();
      bool ok;
      if (id == "uniform") {
        ok = ParseParameter();
      } else if (id == "sampler") {
        ok = ParseSampler();
      } else if (id == "vertex" || id == "pixel") {
        ok = ParseStage();
      } else if (id == "technique") {
        ok = ParseTechnique();
      } else {
        ok = CaptureCode();
      }
      if (!ok) return false;
    }
  }

  bool ParseParameter() {
    pos += 7;  // "uniform"
    ParameterDesc p;
    p.line = LineAt(pos);
    std::string type;
    if (!ReadIdentifier(type, "a parameter type")) return false;
    static const std::pair<const char*, ParamType> types[] = {
        {"float", ParamType::Float}, {"vec2", ParamType::Vec2}, {"vec3", ParamType::Vec3},
        {"vec4", ParamType::Vec4},   {"mat4", ParamType::Mat4}, {"int", ParamType::Int},
        {"texture", ParamType::Texture}};
    const auto* found = std::find_if(std::begin(types), std::end(types),
                                     [&](const auto& t) { return type == t.first; });
    if (found == std::end(types))
      return Fail(pos, "unknown parameter type '" + type + "' (float, vec2, vec3, vec4, mat4, int, texture)");
    p.type = found->second;
    if (!ReadIdentifier(p.name, "a parameter name")) return false;
    if (Accept('[')) {
      float n = 0;
      if (!ReadNumber(n)) return false;
      // Accepts 1 to 4096; the floor test refuses fractions such as 2.5 before the cast below
      // could cut them.
      if (n < 1 || n != std::floor(n) || n > 4096) return Fail(pos, "array size must be a whole number from 1");
      if (p.type == ParamType::Texture) return Fail(pos, "a texture parameter cannot be an array");
      p.arraySize = static_cast<uint32_t>(n);
      if (!Expect(']')) return false;
    }
    // Sized for every element before a default is read, so this also gives the count a default
    // must have: a vec2[3] holds 6 floats.
    p.values.assign(p.FloatCount(), 0.0f);
    if (Accept('=')) {
      if (p.type == ParamType::Texture) return Fail(pos, "a texture parameter has no default");
      std::vector<float> values;
      float v = 0;
      // A bare number counts as a list of one, which fits a float or int but not a vec3, where 1
      // value meets an expected 3. A comma before the closing brace fails, because a number must
      // follow it.
      if (Accept('{')) {
        do {
          if (!ReadNumber(v)) return false;
          values.push_back(v);
        } while (Accept(','));
        if (!Expect('}')) return false;
      } else {
        SkipSpace();
        const char c = Peek();
        // Looks at the first character so that something like a constructor call gets a message
        // about defaults instead of "expected a number".
        if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '+' || c == '.'))
          return Fail(pos, "a default is a number or a list {a, b, ...}");
        if (!ReadNumber(v)) return false;
        values.push_back(v);
      }
      if (values.size() != p.values.size())
        return Fail(pos, "default of '" + p.name + "' has " + std::to_string(values.size()) + " values, expected " +
                             std::to_string(p.values.size()));
      // Ints are held as floats like all other values, so a fraction has to be refused here.
      if (p.type == ParamType::Int && std::any_of(values.begin(), values.end(), [](float x) { return x != std::floor(x); }))
        return Fail(pos, "default of int '" + p.name + "' is not a whole number");
      p.values = std::move(values);
    }
    if (!Expect(';')) return false;
    desc.parameters.push_back(std::move(p));
    return true;
  }

  // Matches a word against a table without regard to case. The array size is deduced, so a table
  // can grow without changes here, and out is written only on a match.
  template <typename E, size_t N>
  bool ReadChoice(const std::pair<const char*, E> (&choices)[N], E& out, const char* what) {
    const size_t at = pos;
    std::string word;
    if (!ReadIdentifier(word, what)) return false;
    for (const auto& [text, value] : choices)
      if (EqualsNoCase(word, text)) {
        out = value;
        return true;
      }
    return Fail(at, std::string("unknown ") + what + " '" + word + "'");
  }

  bool ParseSampler() {
    pos += 7;  // "sampler"
    SamplerDesc s;
    s.line = LineAt(pos);
    // Settings may come in any order, and those left out keep the defaults of SamplerDesc. The
    // texture is stored by name only; Check finds out whether it is a texture parameter.
    if (!ReadIdentifier(s.name, "a sampler name") || !Expect('{')) return false;
    static const std::pair<const char*, Filter> filters[] = {
        {"none", Filter::None}, {"point", Filter::Point}, {"linear", Filter::Linear}};
    static const std::pair<const char*, Address> addresses[] = {
        {"wrap", Address::Wrap}, {"clamp", Address::Clamp}, {"mirror", Address::Mirror}};
    while (!Accept('}')) {
      const size_t at = pos;
      std::string key;
      if (!ReadIdentifier(key, "a sampler setting") || !Expect('=')) return false;
      bool ok;
      if (EqualsNoCase(key, "texture")) {
        ok = ReadIdentifier(s.texture, "a texture parameter");
      } else if (EqualsNoCase(key, "MinFilter")) {
        ok = ReadChoice(filters, s.minFilter, "filter");
      } else if (EqualsNoCase(key, "MagFilter")) {
        ok = ReadChoice(filters, s.magFilter, "filter");
      } else if (EqualsNoCase(key, "MipFilter")) {
        ok = ReadChoice(filters, s.mipFilter, "filter");
      } else if (EqualsNoCase(key, "AddressU")) {
        ok = ReadChoice(addresses, s.addressU, "address mode");
      } else if (EqualsNoCase(key, "AddressV")) {
        ok = ReadChoice(addresses, s.addressV, "address mode");
      } else {
        return Fail(at, "unknown sampler setting '" + key +
                            "' (texture, MinFilter, MagFilter, MipFilter, AddressU, AddressV)");
      }
      if (!ok || !Expect(';')) return false;
      // All three filters share one table, so "none" parses for each of them, but only MipFilter
      // may keep it. Tested after every setting so that the message points at the one at fault.
      if ((s.minFilter == Filter::None || s.magFilter == Filter::None))
        return Fail(at, "MinFilter and MagFilter are point or linear");
    }
    if (s.texture.empty()) return Fail(pos, "sampler '" + s.name + "' names no texture");
    desc.samplers.push_back(std::move(s));
    return true;
  }

  bool ReadSemantic(Semantic& out) {
    const size_t at = pos;
    std::string word;
    if (!ReadIdentifier(word, "a semantic")) return false;
    // Compared in upper case, while word keeps the spelling of the file for the message.
    std::string upper = word;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (upper == "POSITION" || upper == "POSITIONT") {
      out = Semantic::Position;
    } else if (upper == "COLOR" || upper == "COLOR0") {
      out = Semantic::Colour0;
    } else if (upper == "COLOR1") {
      out = Semantic::Colour1;
    } else if (upper == "NORMAL") {
      out = Semantic::Normal;
    } else if (upper == "TEXCOORD") {
      // Plain TEXCOORD means TEXCOORD0, as COLOR means COLOR0.
      out = Semantic::TexCoord0;
    } else if (upper.size() == 9 && upper.starts_with("TEXCOORD") && upper[8] >= '0' && upper[8] <= '7') {
      out = static_cast<Semantic>(static_cast<uint32_t>(Semantic::TexCoord0) + static_cast<uint32_t>(upper[8] - '0'));
    } else {
      return Fail(at, "unknown semantic '" + word + "' (POSITION, COLOR0, COLOR1, NORMAL, TEXCOORD0..7)");
    }
    return true;
  }

  bool ParseStage() {
    StageDesc stage;
    stage.kind = PeekIdentifier() == "vertex" ? StageKind::Vertex : StageKind::Pixel;
    // Steps over the keyword, 6 letters for "vertex" and 5 for "pixel"; PeekIdentifier has just
    // placed pos on it.
    pos += stage.kind == StageKind::Vertex ? 6 : 5;
    stage.line = LineAt(pos);
    if (!ReadIdentifier(stage.name, "a stage name") || !Expect('(')) return false;
    if (!Accept(')')) {
      do {
        StageParam param;
        const size_t at = pos;
        std::string word;
        if (!ReadIdentifier(word, "a stage input or output")) return false;
        // The direction is optional. Without one, the word just read is already the type and the
        // parameter is an input.
        if (word == "in" || word == "out") {
          param.output = word == "out";
          if (!ReadIdentifier(word, "a type")) return false;
        }
        if (word != "float" && word != "vec2" && word != "vec3" && word != "vec4")
          return Fail(at, "stage inputs and outputs are float, vec2, vec3 or vec4, not '" + word + "'");
        param.type = word;
        if (!ReadIdentifier(param.name, "a name") || !Expect(':') || !ReadSemantic(param.semantic)) return false;
        stage.params.push_back(std::move(param));
      } while (Accept(','));
      if (!Expect(')')) return false;
    }
    // Needed before the line is taken: CaptureBlock would skip the space itself, but by then
    // bodyLine would be that of the closing parenthesis instead of the brace.
    SkipSpace();
    stage.bodyLine = LineAt(pos);
    if (!CaptureBlock(stage.body)) return false;
    desc.stages.push_back(std::move(stage));
    return true;
  }

  bool ReadStateValue(RenderState state, uint32_t& value) {
    SkipSpace();
    const size_t at = pos;
    // The one state written as a number; the others are words.
    if (state == RenderState::AlphaRef) {
      float v = 0;
      if (!ReadNumber(v)) return false;
      if (v < 0 || v > 255 || v != std::floor(v)) return Fail(at, "AlphaRef is a whole number 0..255");
      value = static_cast<uint32_t>(v);
      return true;
    }
    const char* what = "truth value (true or false)";
    switch (state) {
      case RenderState::CullMode: what = "cull mode"; break;
      case RenderState::FillMode: what = "fill mode"; break;
      case RenderState::SrcBlend:
      case RenderState::DestBlend: what = "blend factor"; break;
      case RenderState::AlphaFunc: what = "comparison"; break;
      default: break;
    }
    std::string word;
    if (!ReadIdentifier(word, what)) return false;
    // The value of a state is the position of its word in this list, so the order of the list
    // decides what is stored.
    const std::span<const char* const> names = RenderStateValueNames(state);
    for (uint32_t i = 0; i < names.size(); ++i) {
      if (EqualsNoCase(word, names[i])) {
        value = i;
        return true;
      }
    }
    return Fail(at, std::string("unknown ") + what + " '" + word + "'");
  }

  bool ParsePass(TechniqueDesc& technique) {
    PassDesc pass;
    pass.line = LineAt(pos);
    if (!ReadIdentifier(pass.info.name, "a pass name") || !Expect('{')) return false;
    std::set<RenderState> seen;
    std::set<std::string> annotationNames;
    while (!Accept('}')) {
      const size_t at = pos;
      std::string key;
      if (!ReadIdentifier(key, "a pass setting")) return false;
      if (key == "vertex" || key == "pixel") {
        std::string stage;
        if (!Expect('=') || !ReadIdentifier(stage, "a stage name")) return false;
        // The stage may be declared further down, so only the reference is noted. The pass and its
        // technique are not in their vectors yet; the current sizes are the indices they will get,
        // such as technique 0, pass 1 for the second pass of the first technique.
        pendingStages.push_back({desc.techniques.size(), technique.passes.size(),
                                 key == "vertex" ? StageKind::Vertex : StageKind::Pixel, stage, at});
      } else if (key == "annotation") {
        Annotation a;
        if (!ReadIdentifier(a.name, "an annotation name") || !Expect('=') || !ReadNumber(a.value)) return false;
        if (!annotationNames.insert(a.name).second) return Fail(at, "annotation '" + a.name + "' given twice");
        pass.info.annotations.push_back(std::move(a));
      } else {
        RenderState state{};
        bool known = false;
        // State names match without regard to case, unlike vertex, pixel and annotation above.
        for (uint32_t i = 0; i < kRenderStateCount; ++i)
          if (EqualsNoCase(key, RenderStateName(static_cast<RenderState>(i)))) {
            state = static_cast<RenderState>(i);
            known = true;
          }
        if (!known) return Fail(at, "unknown pass setting '" + key + "'");
        // With each state at most once in a pass, the order of the settings has no effect on the
        // result.
        if (!seen.insert(state).second) return Fail(at, "state '" + key + "' set twice");
        uint32_t value = 0;
        if (!Expect('=') || !ReadStateValue(state, value)) return false;
        pass.states.push_back({state, value});
      }
      if (!Expect(';')) return false;
    }
    technique.passes.push_back(std::move(pass));
    return true;
  }

  bool ParseTechnique() {
    pos += 9;  // "technique"
    TechniqueDesc technique;
    technique.line = LineAt(pos);
    if (!ReadIdentifier(technique.name, "a technique name") || !Expect('{')) return false;
    while (!Accept('}')) {
      const size_t at = pos;
      std::string word;
      if (!ReadIdentifier(word, "'pass'")) return false;
      if (word != "pass") return Fail(at, "expected 'pass', found '" + word + "'");
      if (!ParsePass(technique)) return false;
    }
    // Every technique in a parsed file has at least one pass.
    if (technique.passes.empty()) return Fail(pos, "technique '" + technique.name + "' has no pass");
    desc.techniques.push_back(std::move(technique));
    return true;
  }

  // --- whole-file checks ---

  bool CheckNames() {
    // Parameters, samplers and stages share one set of names, so a sampler cannot be called like a
    // parameter. Techniques have a set of their own, and pass names need to differ only within
    // their technique.
    std::set<std::string> names;
    auto claim = [&](const std::string& n, int line) {
      if (n.starts_with("kv_")) {
        // Written directly rather than through Fail, which wants a position in the source; a
        // declaration keeps only its line.
        message = std::string(name) + ":" + std::to_string(line) + ": names starting with kv_ are reserved";
        return false;
      }
      if (!names.insert(n).second) {
        message = std::string(name) + ":" + std::to_string(line) + ": '" + n + "' is declared twice";
        return false;
      }
      return true;
    };
    for (const ParameterDesc& p : desc.parameters)
      if (!claim(p.name, p.line)) return false;
    for (const SamplerDesc& s : desc.samplers)
      if (!claim(s.name, s.line)) return false;
    for (const StageDesc& s : desc.stages)
      if (!claim(s.name, s.line)) return false;
    std::set<std::string> techniques;
    for (const TechniqueDesc& t : desc.techniques) {
      if (!techniques.insert(t.name).second) {
        message = std::string(name) + ":" + std::to_string(t.line) + ": technique '" + t.name + "' is declared twice";
        return false;
      }
      std::set<std::string> passes;
      for (const PassDesc& p : t.passes)
        if (!passes.insert(p.info.name).second) {
          message = std::string(name) + ":" + std::to_string(p.line) + ": pass '" + p.info.name +
                    "' appears twice in technique '" + t.name + "'";
          return false;
        }
    }
    return true;
  }

  bool CheckStage(const StageDesc& stage) {
    const std::string where = std::string(name) + ":" + std::to_string(stage.line) + ": stage '" + stage.name + "': ";
    // Kept apart so that a stage can take COLOR0 in and give COLOR0 out. Within one direction a
    // semantic must be unique, since stages are matched by it.
    std::set<Semantic> ins, outs;
    std::set<std::string> paramNames;
    for (const StageParam& p : stage.params) {
      if (!paramNames.insert(p.name).second || p.name.starts_with("kv_")) {
        message = where + "parameter name '" + p.name + "' is reserved or repeated";
        return false;
      }
      const Semantic s = p.semantic;
      // Relies on the texture coordinates being the last entries of Semantic.
      const bool texcoord = s >= Semantic::TexCoord0;
      const bool colour = s == Semantic::Colour0 || s == Semantic::Colour1;
      bool allowed;
      if (stage.kind == StageKind::Vertex) {
        // A vertex input may be POSITION, COLOR0, NORMAL, TEXCOORD0 or TEXCOORD1. COLOR1 and the
        // higher coordinates exist only between the stages, and a pixel stage cannot read
        // POSITION.
        allowed = p.output ? (s == Semantic::Position || colour || texcoord)
                           : (s == Semantic::Position || s == Semantic::Colour0 || s == Semantic::Normal ||
                              s == Semantic::TexCoord0 || s == kTexCoord1);
      } else {
        allowed = p.output ? s == Semantic::Colour0 : (colour || texcoord);
      }
      if (!allowed) {
        message = where + (p.output ? "output " : "input ") + SemanticName(s) + " is not available in a " +
                  (stage.kind == StageKind::Vertex ? "vertex" : "pixel") + " stage";
        return false;
      }
      if (!(p.output ? outs : ins).insert(s).second) {
        message = where + SemanticName(s) + " appears twice";
        return false;
      }
      // The position and the pixel colour are written whole; other outputs may have fewer
      // components.
      const bool mustBeVec4 = p.output && (s == Semantic::Position || stage.kind == StageKind::Pixel);
      if (mustBeVec4 && p.type != "vec4") {
        message = where + "output " + SemanticName(s) + " must be vec4";
        return false;
      }
    }
    const Semantic required = stage.kind == StageKind::Vertex ? Semantic::Position : Semantic::Colour0;
    // Looked up among the outputs only, so a vertex stage that merely reads POSITION still fails.
    if (!outs.count(required)) {
      message = where + "needs an output " + SemanticName(required);
      return false;
    }
    return true;
  }

  bool Check() {
    if (desc.techniques.empty()) return Fail(src.size(), "no technique");
    // Comes before the maps below, because emplace keeps the first of two equal names and would
    // hide the second.
    if (!CheckNames()) return false;
    // Names are unique by now; looked up by map, a file of many declarations
    // is checked in n log n.
    std::map<std::string_view, size_t> parameters, stages;
    // The keys are views of strings inside desc, so neither vector may change while the maps are
    // in use.
    for (size_t i = 0; i < desc.parameters.size(); ++i) parameters.emplace(desc.parameters[i].name, i);
    for (size_t i = 0; i < desc.stages.size(); ++i) stages.emplace(desc.stages[i].name, i);
    for (const SamplerDesc& s : desc.samplers) {
      const auto p = parameters.find(s.texture);
      if (p == parameters.end() || desc.parameters[p->second].type != ParamType::Texture) {
        message = std::string(name) + ":" + std::to_string(s.line) + ": sampler '" + s.name + "' names '" +
                  s.texture + "', which is not a texture parameter";
        return false;
      }
    }
    for (const StageDesc& s : desc.stages)
      if (!CheckStage(s)) return false;
    for (const PendingStage& ref : pendingStages) {
      PassDesc& pass = desc.techniques[ref.technique].passes[ref.pass];
      int& slot = ref.kind == StageKind::Vertex ? pass.vertexStage : pass.pixelStage;
      // Stands for no vertex stage and is tested before the lookup. A pixel reference gets no such
      // exception: "none" is looked up there like any other name.
      if (ref.stage == "none" && ref.kind == StageKind::Vertex) {
        slot = -1;
        continue;
      }
      const auto index = stages.find(ref.stage);
      // A stage of the right name but the wrong kind counts as not found, so a pixel stage cannot
      // end up in the vertex slot.
      if (index == stages.end() || desc.stages[index->second].kind != ref.kind)
        return Fail(ref.at, std::string("no ") + (ref.kind == StageKind::Vertex ? "vertex" : "pixel") +
                                " stage named '" + ref.stage + "'");
      slot = static_cast<int>(index->second);
    }
    // Runs after the references are resolved, when -1 can only mean that the pass never named a
    // pixel stage. A missing vertex stage is allowed and means the same as "none".
    for (const TechniqueDesc& t : desc.techniques)
      for (const PassDesc& p : t.passes)
        if (p.pixelStage < 0) {
          message = std::string(name) + ":" + std::to_string(p.line) + ": pass '" + p.info.name + "' of '" + t.name +
                    "' has no pixel stage";
          return false;
        }
    return true;
  }

  // A stage named by a pass, waiting for Check. It holds indices rather than pointers because the
  // vectors still grow and move their elements while the file is read.
  struct PendingStage {
    size_t technique;
    size_t pass;
    StageKind kind;
    std::string stage;
    // Where the setting stands in the source, for the message if the stage is not found.
    size_t at;
  };

  std::string_view src;
  std::string_view name;
  size_t pos = 0;
  // The first comment that never closes; npos while there is none.
  size_t unclosedComment = std::string_view::npos;
  // linesBefore is the number of newlines in front of this position. The two change together, in
  // LineAt alone.
  size_t lineCountedTo = 0;
  int linesBefore = 0;
  // Empty until something fails.
  std::string message;
  EffectDesc desc;
  std::vector<PendingStage> pendingStages;
};

}  // namespace

// Each call gets a fresh parser, so nothing carries over between files. *error is written only on
// failure and may be null.
std::optional<EffectDesc> ParseEffect(std::string_view source, std::string_view name, std::string* error) {
  return Parser(source, name).Run(error);
}

}  // namespace gfx
