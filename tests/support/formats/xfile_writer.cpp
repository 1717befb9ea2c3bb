/*
 * Serialises a Scene description into the bytes of an X file. Body picks a text or binary
 * TokenWriter and lets SceneWriter walk the frames, meshes and materials, issuing the same calls
 * whichever writer is behind them. Write then puts the 16-byte header in front, running the body
 * through Mszip first for the compressed encodings. Finish has to be the last call on a writer,
 * because the binary one may still hold numbers it has not written. The matrix helpers and Cube
 * supply ready-made input for scenes.
 */
#include "tests/support/formats/xfile_writer.h"

#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <memory>

namespace xwrite {

namespace {

// Low-level output shared by the encodings: the scene writer below speaks
// in text terms (separators included), the binary form drops separators and
// gathers runs of numbers into list tokens.
class TokenWriter {
 public:
  virtual ~TokenWriter() = default;
  virtual void Name(const std::string& s) = 0;
  virtual void Open() = 0;
  virtual void Close() = 0;
  virtual void Int(uint32_t v) = 0;
  virtual void Float(float v) = 0;
  virtual void Sep(char c) = 0;
  virtual void Line() = 0;  // layout only
  virtual void Str(const std::string& s) = 0;
  virtual void Guid(const std::string& text) = 0;
  // Template members: a type keyword or name, a member name, ';'.
  virtual void Template(const std::string& name, const std::vector<std::string>& members, bool open) = 0;
  virtual std::vector<uint8_t> Finish() = 0;
};

// Appends straight to a string and keeps nothing pending, so its output order is simply the call
// order.
class TextWriter final : public TokenWriter {
 public:
  void Name(const std::string& s) override { out_ += s + " "; }
  void Open() override { out_ += "{\n"; }
  void Close() override { out_ += "}\n"; }
  void Int(uint32_t v) override { out_ += std::to_string(v); }
  void Float(float v) override {
    char buf[32];
    // Nine significant digits are enough for a finite float to read back as exactly the same
    // value.
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
    out_ += buf;
  }
  void Sep(char c) override { out_ += c; }
  void Line() override { out_ += "\n"; }
  // The closing semicolon is written here, so callers add no Sep after a string. Nothing is
  // escaped: a quote inside the string would end it early.
  void Str(const std::string& s) override { out_ += "\"" + s + "\";\n"; }
  void Guid(const std::string& text) override { out_ += "<" + text + ">\n"; }
  void Template(const std::string& name, const std::vector<std::string>& members, bool open) override {
    // The name's length makes the id differ between the templates used here: "Mesh" gives 10 + 4 =
    // 14, so the last group ends in 1400. The sum must stay at two digits to keep that group 12
    // digits long.
    out_ += "// standard template\ntemplate " + name + " {\n <00000000-0000-0000-0000-00000000" + std::to_string(10 + name.size()) + "00>\n";
    for (const std::string& m : members) out_ += " " + m + ";\n";
    if (open) out_ += " [...]\n";
    out_ += "}\n\n";
  }
  std::vector<uint8_t> Finish() override { return {out_.begin(), out_.end()}; }

 private:
  std::string out_;
};

// Numbers wait in ints_ or floats_, with run_ telling which of the two is in use. Tokens that are
// not numbers call Flush before writing, otherwise they would land ahead of the numbers that came
// before them.
class BinaryWriter final : public TokenWriter {
 public:
  BinaryWriter(bool doubles, bool wideStringTerminator) : doubles_(doubles), wide_(wideStringTerminator) {}

  void Name(const std::string& s) override {
    Flush();
    Word(1);
    Text(s);
  }
  void Open() override { Flush(), Word(10); }
  void Close() override { Flush(), Word(11); }
  void Int(uint32_t v) override {
    // A change of number kind ends the run: Int, Int, Float becomes a list of two integers
    // followed by a separate float list.
    if (run_ != Run::Ints) Flush();
    run_ = Run::Ints;
    ints_.push_back(v);
  }
  void Float(float v) override {
    if (run_ != Run::Floats) Flush();
    run_ = Run::Floats;
    floats_.push_back(v);
  }
  // Ignoring separators also leaves the current run open, so a count merges with the indices after
  // it. Cube's faces come out as one list of 1 + 6 * (1 + 4) = 31 integers.
  void Sep(char) override {}
  void Line() override {}
  void Str(const std::string& s) override {
    Flush();
    Word(2);
    Text(s);
    Word(20);
    // Together with the word before it, this zero makes the terminator 32 bits wide.
    if (wide_) Word(0);
  }
  // The text is ignored and each binary template gets the same 16 bytes, 0, 17, 34 and so on up to
  // 15 * 17 = 255, the largest value that fits a byte.
  void Guid(const std::string&) override {
    Flush();
    Word(5);
    for (int i = 0; i < 16; ++i) out_.push_back(static_cast<uint8_t>(i * 17));
  }
  void Template(const std::string& name, const std::vector<std::string>& members, bool open) override {
    Flush();
    Word(31);
    Word(1), Text(name);
    Word(10);
    Guid("");
    for (const std::string& m : members) {
      // "array TYPE name[count]" or "TYPE name"
      size_t space = m.find(' ');
      std::string first = m.substr(0, space);
      std::string rest = m.substr(space + 1);
      if (first == "array") {
        Word(52);
        size_t space2 = rest.find(' ');
        Type(rest.substr(0, space2));
        std::string field = rest.substr(space2 + 1);
        size_t bracket = field.find('[');
        Word(1), Text(field.substr(0, bracket));
        Word(14);
        // Cuts out what stands between the brackets. For "faces[nFaces]" the size is 13 and the
        // bracket is at 5, so 13 - 5 - 2 = 6 characters remain: "nFaces".
        Word(1), Text(field.substr(bracket + 1, field.size() - bracket - 2));
        Word(15);
      } else {
        Type(first);
        Word(1), Text(rest);
      }
      Word(20);
    }
    if (open) Word(14), Word(18), Word(18), Word(18), Word(15);
    Word(11);
  }
  std::vector<uint8_t> Finish() override {
    Flush();
    return out_;
  }

 private:
  enum class Run { None, Ints, Floats };

  // The three built-in types have token words of their own; any other type, such as Vector or
  // MeshFace, is written as a name.
  void Type(const std::string& t) {
    if (t == "DWORD") Word(41);
    else if (t == "FLOAT") Word(42);
    else if (t == "STRING") Word(49);
    else Word(1), Text(t);
  }
  // Low byte first whatever the host's byte order, as in Dword below.
  void Word(uint16_t w) {
    out_.push_back(static_cast<uint8_t>(w));
    out_.push_back(static_cast<uint8_t>(w >> 8));
  }
  void Dword(uint32_t v) {
    for (int i = 0; i < 4; ++i) out_.push_back(static_cast<uint8_t>(v >> (8 * i)));
  }
  void Text(const std::string& s) {
    Dword(static_cast<uint32_t>(s.size()));
    out_.insert(out_.end(), s.begin(), s.end());
  }
  // Writes the pending run as a list token, its element count and the values, then resets the
  // state. With no run pending it writes nothing, so calling it twice in a row does no harm.
  void Flush() {
    if (run_ == Run::Ints) {
      Word(6), Dword(static_cast<uint32_t>(ints_.size()));
      for (uint32_t v : ints_) Dword(v);
    } else if (run_ == Run::Floats) {
      Word(7), Dword(static_cast<uint32_t>(floats_.size()));
      for (float f : floats_) {
        uint8_t bytes[8];
        if (doubles_) {
          // Widening a float to double is exact, so the 64-bit form carries the same values as the
          // 32-bit one.
          double d = f;
          std::memcpy(bytes, &d, 8);
          out_.insert(out_.end(), bytes, bytes + 8);
        } else {
          std::memcpy(bytes, &f, 4);
          out_.insert(out_.end(), bytes, bytes + 4);
        }
      }
    }
    run_ = Run::None;
    ints_.clear();
    floats_.clear();
  }

  bool doubles_;
  bool wide_;
  Run run_ = Run::None;
  std::vector<uint32_t> ints_;
  std::vector<float> floats_;
  std::vector<uint8_t> out_;
};

// Knows the order of the fields and the separators the text form needs between them. It only
// borrows the writer, which must outlive it, and leaves calling Finish to Body.
class SceneWriter {
 public:
  SceneWriter(TokenWriter& w, bool unknown) : w_(w), unknown_(unknown) {}

  void Templates() {
    w_.Template("Vector", {"FLOAT x", "FLOAT y", "FLOAT z"}, false);
    w_.Template("MeshFace", {"DWORD nFaceVertexIndices", "array DWORD faceVertexIndices[nFaceVertexIndices]"}, false);
    w_.Template("Mesh", {"DWORD nVertices", "array Vector vertices[nVertices]", "DWORD nFaces",
                         "array MeshFace faces[nFaces]"}, true);
    w_.Template("TextureFilename", {"STRING filename"}, false);
  }

  // An object of a kind no reader knows, with values, a string, a reference
  // and a nested object, so skipping has to follow its braces.
  void Unknown() {
    if (!unknown_) return;
    Open("KvUnknownThing", "odd");
    w_.Int(7), w_.Sep(';'), w_.Line();
    w_.Float(2.5f), w_.Sep(';'), w_.Line();
    // In the text form these braces sit inside quotes, so a reader that skips the object by
    // counting braces must not count them.
    w_.Str("text { with } braces");
    w_.Open(), w_.Name("SomeReference"), w_.Close();
    Open("KvNested", "");
    w_.Int(1), w_.Sep(','), w_.Int(2), w_.Sep(';'), w_.Sep(';'), w_.Line();
    w_.Close();
    w_.Close();
  }

  void Header() {
    if (!unknown_) return;
    Open("Header", "");
    w_.Int(1), w_.Sep(';'), w_.Int(0), w_.Sep(';'), w_.Int(1), w_.Sep(';'), w_.Line();
    w_.Close();
  }

  // The types are written as xwrite::Frame and xwrite::Mesh because the methods of the same names
  // hide them inside this class. Children are written recursively before the closing brace, so
  // nesting in the file mirrors the tree.
  void Frame(const xwrite::Frame& f) {
    Open("Frame", f.name);
    if (f.matrix) {
      Open("FrameTransformMatrix", "");
      Floats(f.matrix->data(), 16);
      // Floats has already ended the array with a semicolon; this second one ends the matrix
      // member.
      w_.Sep(';'), w_.Line();
      w_.Close();
    }
    Unknown();
    for (const xwrite::Mesh& m : f.meshes) Mesh(m);
    for (const xwrite::Frame& c : f.children) Frame(c);
    w_.Close();
  }

  void Mesh(const xwrite::Mesh& m) {
    Open("Mesh", m.name);
    // An override changes only the number that is declared. With vertexCount set to 100 and 8
    // positions, the file says 100 and still holds 8 vectors. The other counts in this method work
    // the same way.
    Count(m.vertexCount.value_or(static_cast<uint32_t>(m.positions.size())));
    Vectors(m.positions);
    Count(m.faceCount.value_or(static_cast<uint32_t>(m.faces.size())));
    Polygons(m.faces);
    // An override alone is enough to bring out the block, which makes it possible to declare
    // normals and then supply none.
    if (!m.normals.empty() || m.normalCount) {
      Open("MeshNormals", "");
      Count(m.normalCount.value_or(static_cast<uint32_t>(m.normals.size())));
      Vectors(m.normals);
      Count(m.normalFaceCount.value_or(static_cast<uint32_t>(m.normalFaces.size())));
      Polygons(m.normalFaces);
      w_.Close();
    }
    if (!m.uvs.empty() || m.uvCount) {
      Open("MeshTextureCoords", "");
      Count(m.uvCount.value_or(static_cast<uint32_t>(m.uvs.size())));
      for (size_t i = 0; i < m.uvs.size(); ++i) {
        Floats(m.uvs[i].data(), 2);
        w_.Sep(i + 1 < m.uvs.size() ? ',' : ';'), w_.Line();
      }
      w_.Close();
    }
    if (!m.colours.empty() || m.colourCount) {
      Open("MeshVertexColors", "");
      Count(m.colourCount.value_or(static_cast<uint32_t>(m.colours.size())));
      for (size_t i = 0; i < m.colours.size(); ++i) {
        // One entry reads like "0;1,0,0,1;;," in text: the index, four floats closed by Floats, a
        // semicolon ending the colour, and then the list separator.
        w_.Int(m.colours[i].first), w_.Sep(';');
        Floats(m.colours[i].second.data(), 4);
        w_.Sep(';');
        w_.Sep(i + 1 < m.colours.size() ? ',' : ';'), w_.Line();
      }
      w_.Close();
    }
    Unknown();
    if (m.materialList) {
      Open("MeshMaterialList", "");
      Count(m.materialCount.value_or(static_cast<uint32_t>(m.materials.size())));
      Count(m.faceMaterialCount.value_or(static_cast<uint32_t>(m.faceMaterials.size())));
      for (size_t i = 0; i < m.faceMaterials.size(); ++i) {
        w_.Int(m.faceMaterials[i]);
        w_.Sep(i + 1 < m.faceMaterials.size() ? ',' : ';');
      }
      w_.Sep(';'), w_.Line();
      // Material names derive from the mesh, "box_m0" and "box_m1" for a mesh called "box", so
      // they are distinct between meshes only if the mesh names are.
      for (size_t i = 0; i < m.materials.size(); ++i) Material(m.materials[i], m.name + "_m" + std::to_string(i));
      Unknown();
      w_.Close();
    }
    w_.Close();
  }

 private:
  void Open(const std::string& identifier, const std::string& name) {
    w_.Name(identifier);
    // An unnamed object gets no name token at all, rather than an empty one.
    if (!name.empty()) w_.Name(name);
    w_.Open();
  }
  void Count(uint32_t n) { w_.Int(n), w_.Sep(';'), w_.Line(); }
  void Floats(const float* v, size_t n) {
    for (size_t i = 0; i < n; ++i) {
      w_.Float(v[i]);
      w_.Sep(i + 1 < n ? ',' : ';');
    }
  }
  // Each component ends in its own semicolon and the list separator follows, so two vectors read
  // "0;0;0;," and "1;0;0;;". An empty list writes nothing, not even a terminator.
  void Vectors(const std::vector<Vec3>& v) {
    for (size_t i = 0; i < v.size(); ++i) {
      for (float c : v[i]) w_.Float(c), w_.Sep(';');
      w_.Sep(i + 1 < v.size() ? ',' : ';'), w_.Line();
    }
  }
  // Each face is its corner count and then its indices: Cube's first face becomes "4;0,3,2,1;,".
  void Polygons(const std::vector<Polygon>& faces) {
    for (size_t i = 0; i < faces.size(); ++i) {
      w_.Int(static_cast<uint32_t>(faces[i].size())), w_.Sep(';');
      for (size_t k = 0; k < faces[i].size(); ++k) {
        w_.Int(faces[i][k]);
        w_.Sep(k + 1 < faces[i].size() ? ',' : ';');
      }
      w_.Sep(i + 1 < faces.size() ? ',' : ';'), w_.Line();
    }
  }
  // The values carry no labels, so a reader tells them apart by position alone and their order
  // must not change.
  void Material(const xwrite::Material& m, const std::string& name) {
    Open("Material", name);
    Floats(m.colour.data(), 4), w_.Sep(';'), w_.Line();
    w_.Float(m.power), w_.Sep(';'), w_.Line();
    Floats(m.specular.data(), 3), w_.Sep(';'), w_.Line();
    Floats(m.emissive.data(), 3), w_.Sep(';'), w_.Line();
    if (!m.texture.empty()) {
      Open("TextureFilename", "");
      w_.Str(m.texture);
      w_.Close();
    }
    Unknown();
    w_.Close();
  }

  TokenWriter& w_;
  bool unknown_;
};

// Each header string must be exactly 16 characters long, padding spaces included, because Write
// copies that many.
const char* HeaderFor(Encoding encoding) {
  switch (encoding) {
    case Encoding::Text: return "xof 0303txt 0032";
    case Encoding::Binary: return "xof 0302bin 0032";
    case Encoding::Binary64: return "xof 0303bin 0064";
    case Encoding::Compressed: return "xof 0303bzip0032";
    case Encoding::CompressedText: return "xof 0303tzip0032";
  }
  return "";
}

}  // namespace

std::vector<uint8_t> Body(const Scene& scene, Encoding encoding, const Options& options) {
  std::unique_ptr<TokenWriter> w;
  if (encoding == Encoding::Text || encoding == Encoding::CompressedText) {
    w = std::make_unique<TextWriter>();
    // The header has no line break of its own, so the text body starts with one.
    w->Line();
  } else {
    w = std::make_unique<BinaryWriter>(encoding == Encoding::Binary64, options.wideStringTerminator);
  }
  SceneWriter s(*w, scene.unknownObjects);
  if (scene.templates) s.Templates();
  s.Header();
  s.Unknown();
  for (const Frame& f : scene.frames) s.Frame(f);
  for (const Mesh& m : scene.meshes) s.Mesh(m);
  return w->Finish();
}

std::vector<uint8_t> Write(const Scene& scene, Encoding encoding, const Options& options) {
  std::vector<uint8_t> body = Body(scene, encoding, options);
  const char* header = HeaderFor(encoding);
  std::vector<uint8_t> out(header, header + 16);
  // Only the body is compressed; the header stays readable so that the encoding can be recognised
  // from it.
  if (encoding == Encoding::Compressed || encoding == Encoding::CompressedText) body = Mszip(body, options.blockSize);
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

// Compresses each block as a separate raw deflate stream that may refer back to the block before
// it. blockSize must be at least 1 for the loop to advance, and small enough that both sizes in
// the block header fit 16 bits.
std::vector<uint8_t> Mszip(const std::vector<uint8_t>& data, size_t blockSize, std::vector<size_t>* blockOffsets) {
  std::vector<uint8_t> out;
  // The stored size is that of the unpacked file, header included: a body of 1000 bytes gives
  // 1016.
  uint32_t total = static_cast<uint32_t>(data.size() + 16);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(total >> (8 * i)));
  size_t previous = 0;
  for (size_t start = 0; start < data.size(); start += blockSize) {
    size_t n = std::min(blockSize, data.size() - start);
    z_stream z{};
    // Negative window bits select raw deflate, without the zlib header and checksum.
    deflateInit2(&z, 9, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    // The dictionary is the unpacked previous block: with a blockSize of 100, the block at 200
    // gets bytes 100 to 199. A reader has to supply the same bytes to unpack it.
    if (start > 0) deflateSetDictionary(&z, data.data() + previous, static_cast<uInt>(start - previous));
    // Room for the worst case lets the single Z_FINISH call below complete the stream.
    std::vector<uint8_t> packed(deflateBound(&z, static_cast<uLong>(n)) + 16);
    z.next_in = const_cast<Bytef*>(data.data() + start);
    z.avail_in = static_cast<uInt>(n);
    z.next_out = packed.data();
    z.avail_out = static_cast<uInt>(packed.size());
    deflate(&z, Z_FINISH);
    packed.resize(z.total_out);
    deflateEnd(&z);
    // Offsets count from the start of the file that Write builds, so the first is 16 + 4 = 20,
    // just past the header and the total size.
    if (blockOffsets) blockOffsets->push_back(16 + out.size());
    // The compressed size includes the two signature bytes: 50 packed bytes are recorded as 52.
    uint16_t raw = static_cast<uint16_t>(n), size = static_cast<uint16_t>(packed.size() + 2);
    out.insert(out.end(), {static_cast<uint8_t>(raw), static_cast<uint8_t>(raw >> 8), static_cast<uint8_t>(size),
                           static_cast<uint8_t>(size >> 8), 'C', 'K'});
    out.insert(out.end(), packed.begin(), packed.end());
    previous = start;
  }
  return out;
}

std::array<float, 16> Translation(float x, float y, float z) {
  return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1};
}

std::array<float, 16> Scaling(float x, float y, float z) {
  return {x, 0, 0, 0, 0, y, 0, 0, 0, 0, z, 0, 0, 0, 0, 1};
}

// Row vectors pick out matrix rows, so (1, 0, 0) becomes (0, 1, 0), and (0, 1, 0) becomes (-1, 0,
// 0).
std::array<float, 16> RotationZ90() {
  return {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
}

Mesh Cube(const std::string& name) {
  Mesh m;
  m.name = name;
  m.positions = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
  m.faces = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 4, 7, 3}, {1, 2, 6, 5}};
  // Normals follow the order of the faces, so face f uses normal f at all four corners. The corner
  // order agrees with them: the cross product of a face's first two edges points outwards.
  m.normals = {{0, 0, -1}, {0, 0, 1}, {0, -1, 0}, {0, 1, 0}, {-1, 0, 0}, {1, 0, 0}};
  for (uint32_t f = 0; f < 6; ++f) m.normalFaces.push_back({f, f, f, f});
  // Texture coordinates are just x and y, so corners that differ only in z share them: positions 1
  // and 5 both get (1, 0).
  for (const Vec3& p : m.positions) m.uvs.push_back({p[0], p[1]});
  return m;
}

}  // namespace xwrite
