#include "effects/scroller.h"

#include "assets/assets.h"
#include "core/effect_class.h"
#include "data/resource_ids.h"
#include "platform/gfx/effect.h"
#include "platform/text/glyph_meshes.h"
#include "render/camera.h"
#include "render/device_context.h"
#include "render/math.h"
#include "render/mesh.h"
#include "render/mesh_drawing.h"
#include "render/passes.h"

namespace {

// The letters' shape in font units (one em is 1).
constexpr text::GlyphShape kGlyphShape{0.001f, 0.4f};

constexpr Vector3 kCameraPosition(0.0f, 0.0f, 30.0f);

}  // namespace

CScroller::CScroller() {
  // Letters of the font, one per character of the set; none at all without
  // a font, and the scroller then draws nothing.
  const std::vector<text::GlyphMesh> letters =
      text::BuildLetterMeshes(std::string_view(ScrollCharset, GlyphCount), kGlyphShape);
  gfx::Device* device = GetDevice();
  for (size_t i = 0; i < letters.size() && i < GlyphCount; ++i) {
    glyphAdvances[i] = letters[i].advance;
    if (letters[i].mesh.indices.empty()) continue;
    if (std::shared_ptr<gfx::Mesh> mesh = device->CreateMesh(letters[i].mesh)) {
      glyphMeshes[i] = std::make_unique<CMesh>(std::move(mesh), 1);
    }
  }
  // Bytes outside the set keep index 0, the space.
  for (size_t i = 0; i < GlyphCount; ++i) {
    glyphIndex[static_cast<unsigned char>(ScrollCharset[i])] = static_cast<uint8_t>(i);
  }
}

CScroller::~CScroller() = default;

uint8_t CScroller::GlyphAt(int32_t t) const {
  return glyphIndex[static_cast<unsigned char>(text[static_cast<size_t>(t)])];
}

int32_t CScroller::Next(int32_t t) const { return t + 1 < textLength ? t + 1 : 0; }

void CScroller::Update(float dt) {
  CEffect::Update(dt);
  scrollOffset = scrollOffset + dt * ScrollSpeed;
  // One character at most leaves the line per frame; after a long frame
  // the rest stays in the offset and the line catches up later.
  const float advance = glyphAdvances[GlyphAt(cursor)];
  if (advance <= scrollOffset) {
    scrollOffset = scrollOffset - advance;
    cursor = Next(cursor);
  }
}

void CScroller::Render() {
  CCamera* camera = GetCurrentCamera();
  gfx::Effect* program = GetShader(ShaderId::Text);
  gfx::Device* device = GetDevice();
  if (!camera || !program) return;
  camera->SetPosition(kCameraPosition);
  camera->SetTarget(Vector3::Zero, Vector3::UnitY);
  // The camera's matrices go with each letter's own.
  program->SetFloat("g_fFocalPlaneLength", camera->GetDepthRange());
  program->SetTechnique("RenderSceneThreePasses");
  device->SetRenderState(gfx::RenderState::ZEnable, true);
  device->SetRenderState(gfx::RenderState::ZWriteEnable, true);
  device->SetRenderState(gfx::RenderState::CullMode, gfx::Cull::CW);
  // The meshes bring their own vertex format when drawn.
  SetVertexLayout(PosColNorm);
  // From the cursor on until the line is full; the first letter is always
  // drawn, and never more than the whole text, so letters without advance
  // cannot hold the loop. A program that gives no pass draws nothing.
  const float x0 = -scrollOffset * GlyphScale;
  float penX = 0.0f;
  int32_t t = cursor;
  for (int32_t drawn = 0; drawn < textLength; ++drawn) {
    const uint8_t g = GlyphAt(t);
    Matrix4 model = Matrix4::MakeScaling(GlyphScale, GlyphScale, GlyphScale);
    model.SetTranslation(Vector3(x0 + penX, 0.0f, 0.0f));
    DrawMesh(program, glyphMeshes[g].get(), model);
    penX = penX + glyphAdvances[g] * GlyphScale;
    t = Next(t);
    if (penX >= LineLength) break;
  }
}

DEFINE_EFFECT_CLASS(Scroller, EffectClassId::Scroller);
