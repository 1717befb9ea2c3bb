/*
 * Builds and frees the GL objects behind meshes, textures and vertex declarations. CreateMesh
 * checks its data and sorts the faces by subset, so that one contiguous index range draws a
 * subset. Each object holds the GlShared record, and its destructor touches GL only while that
 * record still names a device: it makes the context current, has the device forget the names, then
 * deletes them. Vertex layouts reach GL through PointAttributes.
 */
#include <cstddef>

#include "platform/gfx/gl_device_impl.h"

namespace gfx {
namespace {

// The vertex array and GL_ARRAY_BUFFER must be bound before the call: each pointer call records
// that buffer, the stride and the offset in the array.
void PointAttributes(std::span<const VertexElement> elements, uint32_t stride) {
  for (const VertexElement& e : elements) {
    const GLuint attribute = AttributeOf(e);
    const auto* offset = reinterpret_cast<const void*>(static_cast<uintptr_t>(e.offset));
    glEnableVertexAttribArray(attribute);
    switch (e.type) {
      case VertexType::Float2: glVertexAttribPointer(attribute, 2, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(stride), offset); break;
      case VertexType::Float3: glVertexAttribPointer(attribute, 3, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(stride), offset); break;
      case VertexType::Float4: glVertexAttribPointer(attribute, 4, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(stride), offset); break;
      // 0xAARRGGBB in memory is B, G, R, A: GL_BGRA swizzles it to RGBA.
      case VertexType::Colour: glVertexAttribPointer(attribute, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, static_cast<GLsizei>(stride), offset); break;
    }
  }
}

class GlMesh : public Mesh {
 public:
  struct Range {
    uint32_t first = 0;  // index of the subset's first index
    uint32_t count = 0;
  };

  GlMesh(std::shared_ptr<GlShared> owner, const MeshData& data, std::vector<uint32_t> sortedIndices,
         std::vector<Range> subsetRanges)
      : Mesh(data.subsetCount, static_cast<uint32_t>(data.vertices.size()),
             static_cast<uint32_t>(data.attributes.size())),
        shared(std::move(owner)),
        ranges(std::move(subsetRanges)) {
    GlDevice& device = *shared->device;
    glGenVertexArrays(1, &vao);
    // Bound first because the element buffer binding and the attribute pointers below are stored
    // in it; DrawSubset then binds only this array.
    device.BindVertexArray(vao);
    glGenBuffers(1, &vertexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &indexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(sortedIndices.size() * sizeof(uint32_t)),
                 sortedIndices.data(), GL_STATIC_DRAW);
    PointAttributes(kMeshElements, sizeof(MeshVertex));
  }

  ~GlMesh() override {
    GlDevice* device = shared->device;
    if (!device) return;
    device->EnsureCurrent();
    device->ForgetVertexArray(vao);
    glDeleteVertexArrays(1, &vao);
    glDeleteBuffers(1, &vertexBuffer);
    glDeleteBuffers(1, &indexBuffer);
  }

  void DrawSubset(uint32_t subset) override {
    GlDevice* device = shared->device;
    if (!device || subset >= ranges.size() || ranges[subset].count == 0) return;
    if (!device->PrepareDraw(device->UseMeshFormat())) return;
    device->NoteDraw(sizeof(MeshVertex));
    device->BindVertexArray(vao);
    // The last argument is a byte offset into the index buffer: a subset whose first is 6 starts
    // at byte 24.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(ranges[subset].count), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(static_cast<uintptr_t>(ranges[subset].first) * sizeof(uint32_t)));
  }

 private:
  std::shared_ptr<GlShared> shared;
  std::vector<Range> ranges;
  GLuint vao = 0;
  GLuint vertexBuffer = 0;
  GLuint indexBuffer = 0;
};

}  // namespace


// Takes over both names, which the destructor deletes. A framebuffer of 0 makes a plain texture,
// any other a render target.
GlTexture::GlTexture(std::shared_ptr<GlShared> owner, GLuint texture, uint32_t w, uint32_t h, uint32_t levels,
                     TexelLayout layout, GLuint framebuffer)
    : Texture(w, h, levels, framebuffer != 0), shared(std::move(owner)) {
  target.colour = texture;
  target.fbo = framebuffer;
  target.width = w;
  target.height = h;
  if (shared->device) shared->device->NoteTexture(texture, w, h, levels, layout, framebuffer != 0);
}

GlTexture::~GlTexture() {
  GlDevice* device = shared->device;
  if (!device) return;
  device->EnsureCurrent();
  device->ForgetTexture(target.colour);
  device->ForgetFramebuffer(target);
  // With samples attached, target.fbo is the multisampled framebuffer and resolveFbo the texture's
  // own: Release deletes the second, the next line the first.
  GlMultisample::Release(target);
  if (target.fbo) glDeleteFramebuffers(1, &target.fbo);
  glDeleteTextures(1, &target.colour);
}

// The surface gets a pointer into this object, so the shared pointer goes with it. A level other
// than 0, or a texture that is no render target, gives null.
std::shared_ptr<Surface> GlTexture::GetSurfaceLevel(uint32_t level) {
  if (!IsRenderTarget() || level != 0) return nullptr;
  return std::make_shared<GlSurface>(shared_from_this(), &target);
}

GlVertexDeclaration::GlVertexDeclaration(std::shared_ptr<GlShared> owner, std::span<const VertexElement> elements,
                                         GLuint array, uint32_t layout)
    : VertexDeclaration(elements), shared(std::move(owner)), vao(array), layoutNumber(layout) {
  for (const VertexElement& e : elements) {
    preTransformed = preTransformed || e.usage == VertexUsage::PositionT;
    if (e.usage == VertexUsage::Colour && e.usageIndex == 0) {
      colourOffset = e.offset;
      hasColour = true;
    }
  }
}

GlVertexDeclaration::~GlVertexDeclaration() {
  GlDevice* device = shared->device;
  if (!device) return;
  device->EnsureCurrent();
  device->ForgetVertexArray(vao);
  glDeleteVertexArrays(1, &vao);
}

// Needs a live device. The attribute pointers keep the buffer as well as the stride, so a change
// of either takes another call.
void GlVertexDeclaration::Configure(GLuint buffer, uint32_t stride) {
  shared->device->BindVertexArray(vao);
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  PointAttributes(Elements(), stride);
  configuredStride = stride;
}

// Null for data that does not fit together: an index count other than three a face, no vertices,
// an index past the vertices or an attribute past the subsets. No faces at all is accepted and
// gives empty ranges.
std::shared_ptr<Mesh> GlDevice::CreateMesh(const MeshData& data) {
  const size_t faces = data.attributes.size();
  if (data.indices.size() != faces * 3 || data.vertices.empty()) return nullptr;
  for (uint32_t i : data.indices)
    if (i >= data.vertices.size()) return nullptr;
  // Faces grouped by subset, in file order within each.
  std::vector<GlMesh::Range> ranges(data.subsetCount);
  for (uint32_t a : data.attributes) {
    if (a >= data.subsetCount) return nullptr;
    ranges[a].count += 3;
  }
  uint32_t next = 0;
  for (GlMesh::Range& r : ranges) {
    r.first = next;
    next += r.count;
  }
  std::vector<uint32_t> sorted(data.indices.size());
  // Indices already placed in each subset. With attributes 1, 0, 1 the ranges start at 0 and 3, so
  // face 0 goes to 3, face 1 to 0 and face 2 to 3 + 3 = 6.
  std::vector<uint32_t> fill(data.subsetCount);
  for (size_t f = 0; f < faces; ++f) {
    const uint32_t a = data.attributes[f];
    const uint32_t at = ranges[a].first + fill[a];
    fill[a] += 3;
    for (int k = 0; k < 3; ++k) sorted[at + static_cast<uint32_t>(k)] = data.indices[f * 3 + static_cast<size_t>(k)];
  }
  return std::make_shared<GlMesh>(shared, data, std::move(sorted), std::move(ranges));
}

}  // namespace gfx
