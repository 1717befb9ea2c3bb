#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

#include "platform/formats/mszip.h"
#include "platform/formats/xfile.h"
#include "platform/formats/xfile_lexer.h"

namespace formats {

using xfile::Lexer;
using xfile::Token;
using xfile::TokenKind;

const char* XEncodingName(XEncoding encoding) {
  switch (encoding) {
    case XEncoding::Text: return "text";
    case XEncoding::Binary: return "binary";
    case XEncoding::CompressedText: return "MSZIP text";
    case XEncoding::CompressedBinary: return "MSZIP binary";
  }
  return "?";
}

namespace {

// Frames nest this deep at most, far deeper than any modelling program
// writes; the nesting is followed on a stack of its own, not the call stack.
constexpr size_t kMaxFrameDepth = 1024;

uint32_t ColourFromFloats(const float rgba[4]) {
  auto byte = [](float v) {
    float c = std::clamp(std::isnan(v) ? 0.0f : v, 0.0f, 1.0f);
    return static_cast<uint32_t>(c * 255.0f + 0.5f);
  };
  return (byte(rgba[3]) << 24) | (byte(rgba[0]) << 16) | (byte(rgba[1]) << 8) | byte(rgba[2]);
}

class Parser {
 public:
  Parser(Lexer& lexer, XFileContent& out) : lexer_(lexer), out_(out) {}

  // Why the contents were refused, when it is more than their being
  // malformed or cut off.
  const std::string& Reason() const { return reason_; }

  bool File() {
    for (;;) {
      Token t = Take();
      switch (t.kind) {
        case TokenKind::End: return true;
        case TokenKind::Separator: continue;
        case TokenKind::Template:
          if (!Template()) return false;
          continue;
        case TokenKind::Name:
          if (!Object(t.text, -1)) return false;
          continue;
        default: return false;
      }
    }
  }

 private:
  using ChildHandler = std::function<bool(std::string_view identifier)>;

  Token Take() { return lexer_.Next(); }

  Token NextValue() {
    Token t;
    do t = Take();
    while (t.kind == TokenKind::Separator);
    return t;
  }

  bool ReadUInt(uint32_t& v) {
    Token t = NextValue();
    if (t.kind != TokenKind::Integer) return false;
    v = t.integer;
    return true;
  }

  bool ReadFloat(float& v) {
    Token t = NextValue();
    if (t.kind != TokenKind::Integer && t.kind != TokenKind::Float) return false;
    v = static_cast<float>(t.real);
    return true;
  }

  bool ReadFloats(float* v, size_t n) {
    for (size_t i = 0; i < n; ++i) {
      if (!ReadFloat(v[i])) return false;
    }
    return true;
  }

  // A count of items of numbersPerItem numbers each, which the rest of the
  // input must be able to hold.
  bool ReadCount(uint32_t& n, size_t numbersPerItem) {
    return ReadUInt(n) && n <= lexer_.MaxNumbersLeft() / numbersPerItem;
  }

  // After an object's identifier: an optional name, an optional GUID, '{'.
  bool OpenObject(std::string* name) {
    Token t = Take();
    if (t.kind == TokenKind::Name) {
      if (name) name->assign(t.text);
      t = Take();
    }
    if (t.kind == TokenKind::Guid) t = Take();
    return t.kind == TokenKind::OpenBrace;
  }

  // After an object's '{', up to its matching '}'.
  bool SkipBody() {
    size_t depth = 1;
    for (;;) {
      Token t = Take();
      if (t.kind == TokenKind::OpenBrace) ++depth;
      if (t.kind == TokenKind::CloseBrace && --depth == 0) return true;
      if (t.kind == TokenKind::End || t.kind == TokenKind::Error) return false;
    }
  }

  bool Template() {
    if (Take().kind != TokenKind::Name) return false;
    if (Take().kind != TokenKind::OpenBrace) return false;
    return SkipBody();
  }

  // A reference to a named object, "{ name }" or "{ name <guid> }": nothing
  // the program needs is ever referenced, so it is checked and dropped.
  bool SkipReference() {
    for (;;) {
      Token t = Take();
      if (t.kind == TokenKind::CloseBrace) return true;
      if (t.kind != TokenKind::Name && t.kind != TokenKind::Guid && t.kind != TokenKind::Separator) return false;
    }
  }

  // The rest of an object's body once its own members are read: child
  // objects and references up to the closing '}'. A stray value means the
  // counts before it were wrong.
  bool Children(const ChildHandler& handle) {
    for (;;) {
      Token t = Take();
      switch (t.kind) {
        case TokenKind::CloseBrace: return true;
        case TokenKind::Separator: continue;
        case TokenKind::OpenBrace:
          if (!SkipReference()) return false;
          continue;
        case TokenKind::Name:
          if (!handle(t.text)) return false;
          continue;
        default: return false;
      }
    }
  }

  bool SkipObject() { return OpenObject(nullptr) && SkipBody(); }

  // The end of an object that has no children of its own.
  bool NoChildren() {
    return Children([&](std::string_view) { return SkipObject(); });
  }

  // An object at the top level or in a frame.
  bool Object(std::string_view identifier, int frame) {
    std::string name;
    if (!OpenObject(&name)) return false;
    if (identifier == "Frame") return Frames(name, frame);
    if (identifier == "Mesh") return Mesh(name, frame);
    if (identifier == "Material") return Material();
    return SkipBody();
  }

  int AddFrame(const std::string& name, int parent) {
    XFrame frame;
    frame.name = name;
    frame.parent = parent;
    out_.frames.push_back(std::move(frame));
    return static_cast<int>(out_.frames.size() - 1);
  }

  // A frame and every frame inside it, after the outer one's '{': the frames
  // still open are kept here, innermost last.
  bool Frames(const std::string& name, int parent) {
    std::vector<int> open = {AddFrame(name, parent)};
    while (!open.empty()) {
      const Token t = Take();
      switch (t.kind) {
        case TokenKind::CloseBrace: open.pop_back(); continue;
        case TokenKind::Separator: continue;
        case TokenKind::OpenBrace:
          if (!SkipReference()) return false;
          continue;
        case TokenKind::Name: break;
        default: return false;
      }
      const int index = open.back();
      if (t.text == "FrameTransformMatrix") {
        float m[16];
        if (!OpenObject(nullptr) || !ReadFloats(m, 16) || !NoChildren()) return false;
        std::copy_n(m, 16, out_.frames[static_cast<size_t>(index)].matrix);
      } else if (t.text == "Frame") {
        std::string child;
        if (!OpenObject(&child)) return false;
        if (open.size() == kMaxFrameDepth) {
          reason_ = "frames nested more than " + std::to_string(kMaxFrameDepth) + " deep";
          return false;
        }
        open.push_back(AddFrame(child, index));
      } else if (!Object(t.text, index)) {
        return false;
      }
    }
    return true;
  }

  bool Mesh(const std::string& name, int frame) {
    XMesh mesh;
    mesh.name = name;
    mesh.frame = frame;
    uint32_t vertexCount, faceCount;
    if (!ReadCount(vertexCount, 3)) return false;
    mesh.positions.resize(size_t{vertexCount} * 3);
    if (!ReadFloats(mesh.positions.data(), mesh.positions.size())) return false;
    // A face is at least its corner count and three corners.
    if (!ReadCount(faceCount, 4)) return false;
    mesh.faceSizes.reserve(faceCount);
    if (!Polygons(faceCount, vertexCount, nullptr, mesh.faceSizes, mesh.faceIndices)) return false;

    bool ok = Children([&](std::string_view id) {
      if (id == "MeshNormals") return OpenObject(nullptr) && Normals(mesh);
      if (id == "MeshTextureCoords") return OpenObject(nullptr) && TexCoords(mesh);
      if (id == "MeshVertexColors") return OpenObject(nullptr) && VertexColours(mesh);
      if (id == "MeshMaterialList") return OpenObject(nullptr) && MaterialList(mesh);
      return SkipObject();
    });
    if (!ok) return false;
    out_.meshes.push_back(std::move(mesh));
    return true;
  }

  // faceCount polygons of indices below indexLimit. With expectedSizes, each
  // polygon must have the corner count given there.
  bool Polygons(uint32_t faceCount, uint32_t indexLimit, const std::vector<uint32_t>* expectedSizes,
                std::vector<uint32_t>& sizes, std::vector<uint32_t>& indices) {
    for (uint32_t f = 0; f < faceCount; ++f) {
      uint32_t corners;
      if (!ReadUInt(corners) || corners < 3 || corners > lexer_.MaxNumbersLeft()) return false;
      if (expectedSizes && (*expectedSizes)[f] != corners) return false;
      if (!expectedSizes) sizes.push_back(corners);
      for (uint32_t k = 0; k < corners; ++k) {
        uint32_t index;
        if (!ReadUInt(index) || index >= indexLimit) return false;
        indices.push_back(index);
      }
    }
    return true;
  }

  bool Normals(XMesh& mesh) {
    uint32_t normalCount, faceCount;
    if (!ReadCount(normalCount, 3)) return false;
    std::vector<float> normals(size_t{normalCount} * 3);
    if (!ReadFloats(normals.data(), normals.size())) return false;
    if (!ReadUInt(faceCount) || faceCount != mesh.faceSizes.size()) return false;
    std::vector<uint32_t> indices;
    indices.reserve(mesh.faceIndices.size());
    if (!Polygons(faceCount, normalCount, &mesh.faceSizes, mesh.faceSizes, indices)) return false;
    if (!NoChildren()) return false;
    mesh.normals = std::move(normals);
    mesh.normalIndices = std::move(indices);
    return true;
  }

  bool TexCoords(XMesh& mesh) {
    uint32_t count;
    if (!ReadCount(count, 2) || size_t{count} * 3 != mesh.positions.size()) return false;
    std::vector<float> uv(size_t{count} * 2);
    if (!ReadFloats(uv.data(), uv.size()) || !NoChildren()) return false;
    mesh.texCoords = std::move(uv);
    return true;
  }

  bool VertexColours(XMesh& mesh) {
    uint32_t count;
    if (!ReadCount(count, 5)) return false;
    std::vector<uint32_t> colours(mesh.positions.size() / 3, 0xFFFFFFFFu);
    for (uint32_t i = 0; i < count; ++i) {
      uint32_t index;
      float rgba[4];
      if (!ReadUInt(index) || index >= colours.size() || !ReadFloats(rgba, 4)) return false;
      colours[index] = ColourFromFloats(rgba);
    }
    if (!NoChildren()) return false;
    mesh.colours = std::move(colours);
    return true;
  }

  bool MaterialList(XMesh& mesh) {
    uint32_t materialCount, indexCount;
    size_t faceCount = mesh.faceSizes.size();
    if (!ReadCount(materialCount, 1) || !ReadCount(indexCount, 1) || indexCount > faceCount) return false;
    std::vector<uint32_t> faceMaterials;
    faceMaterials.reserve(faceCount);
    for (uint32_t i = 0; i < indexCount; ++i) {
      uint32_t material;
      if (!ReadUInt(material) || material >= materialCount) return false;
      faceMaterials.push_back(material);
    }
    bool ok = Children([&](std::string_view id) {
      if (id == "Material") return OpenObject(nullptr) && Material();
      return SkipObject();
    });
    if (!ok) return false;
    // A shorter list gives its last material to the remaining faces; a list
    // of no materials at all leaves the mesh as if it had none.
    if (materialCount == 0) return true;
    faceMaterials.resize(faceCount, faceMaterials.empty() ? 0 : faceMaterials.back());
    mesh.materialCount = materialCount;
    mesh.faceMaterials = std::move(faceMaterials);
    return true;
  }

  // Colours, power and texture name are read for their shape only: the
  // program's shaders decide how a mesh looks.
  bool Material() {
    float values[11];
    if (!ReadFloats(values, 11)) return false;
    return Children([&](std::string_view id) {
      if (id == "TextureFilename") return OpenObject(nullptr) && NextValue().kind == TokenKind::String && NoChildren();
      return SkipObject();
    });
  }

  Lexer& lexer_;
  XFileContent& out_;
  std::string reason_;
};

struct Header {
  XEncoding encoding;
  int floatBits;
};

std::optional<Header> ReadHeader(const uint8_t* p, size_t size) {
  if (size < 16 || std::memcmp(p, "xof 03", 6) != 0) return std::nullopt;
  if (p[6] < '0' || p[6] > '9' || p[7] < '0' || p[7] > '9') return std::nullopt;
  Header h{};
  if (std::memcmp(p + 8, "txt ", 4) == 0) h.encoding = XEncoding::Text;
  else if (std::memcmp(p + 8, "bin ", 4) == 0) h.encoding = XEncoding::Binary;
  else if (std::memcmp(p + 8, "tzip", 4) == 0) h.encoding = XEncoding::CompressedText;
  else if (std::memcmp(p + 8, "bzip", 4) == 0) h.encoding = XEncoding::CompressedBinary;
  else return std::nullopt;
  if (std::memcmp(p + 12, "0032", 4) == 0) h.floatBits = 32;
  else if (std::memcmp(p + 12, "0064", 4) == 0) h.floatBits = 64;
  else return std::nullopt;
  return h;
}

}  // namespace

std::optional<XFileContent> ParseXFile(const void* data, size_t size, std::string* why) {
  auto fail = [why](const std::string& reason) -> std::optional<XFileContent> {
    if (why) *why = reason;
    return std::nullopt;
  };
  const uint8_t* bytes = static_cast<const uint8_t*>(data);
  if (!bytes || size == 0) return fail("empty file");
  std::optional<Header> header = ReadHeader(bytes, size);
  if (!header) return fail("not an X file (no readable 'xof 03' header)");

  const uint8_t* body = bytes + 16;
  size_t bodySize = size - 16;
  std::vector<uint8_t> inflated;
  bool compressed = header->encoding == XEncoding::CompressedText || header->encoding == XEncoding::CompressedBinary;
  if (compressed) {
    if (bodySize < 4) return fail("compressed contents cut off");
    uint32_t total = static_cast<uint32_t>(body[0]) | (static_cast<uint32_t>(body[1]) << 8) |
                     (static_cast<uint32_t>(body[2]) << 16) | (static_cast<uint32_t>(body[3]) << 24);
    // The size counts the 16-byte header, which is not compressed.
    if (total < 16) return fail("compressed contents damaged");
    std::optional<std::vector<uint8_t>> tokens = InflateMszip(body + 4, bodySize - 4, total - 16);
    if (!tokens) return fail("compressed contents damaged or cut off");
    inflated = std::move(*tokens);
    body = inflated.data();
    bodySize = inflated.size();
  }

  bool text = header->encoding == XEncoding::Text || header->encoding == XEncoding::CompressedText;
  std::unique_ptr<Lexer> lexer =
      text ? xfile::MakeTextLexer(body, bodySize) : xfile::MakeBinaryLexer(body, bodySize, header->floatBits == 64);
  XFileContent content;
  content.encoding = header->encoding;
  content.floatBits = header->floatBits;
  Parser parser(*lexer, content);
  if (!parser.File()) return fail(parser.Reason().empty() ? "malformed or cut-off contents" : parser.Reason());
  return content;
}

}  // namespace formats
