#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "core/effect_class.h"
#include "effects/scroller.h"
#include "platform/text/glyph_meshes.h"
#include "render/camera.h"
#include "render/mesh.h"
#include "tests/support/effects/effect_scene.h"

namespace {

using gfx::RecordedCall;

constexpr uint8_t kPoundIndex = 67;  // after the space, the letters, the digits, "-=!" and the quote

class Scroller : public scenetest::EffectScene<CScroller, EffectClassId::Scroller> {
 protected:
  // Whatever the installed fonts: every letter one font unit wide, so
  // positions are easy to follow, and a mesh of one triangle of its own, so
  // its draws can be told apart (markers[g] is the label of glyph g's).
  CScroller* StartWithMarkers() {
    CScroller* scroller = Start(100.0f);
    scroller->glyphAdvances.fill(1.0f);
    gfx::MeshData data;
    data.vertices.resize(3);
    data.indices = {0, 1, 2};
    data.attributes = {0};
    data.subsetCount = 1;
    for (size_t g = 0; g < GlyphCount; ++g) {
      scroller->glyphMeshes[g] = std::make_unique<CMesh>(Device().CreateMesh(data), 1);
      markers[g] = Device().Calls().back().args[0];
    }
    return scroller;
  }
  const std::string& Marker(CScroller* scroller, char c) const {
    return markers[scroller->glyphIndex[static_cast<unsigned char>(c)]];
  }
  static void Show(CScroller* scroller, std::string_view text) {
    scroller->text = text;
    scroller->textLength = static_cast<int32_t>(text.size());
  }
  // Label of the mesh drawn for each letter, and the x of its model matrix.
  struct GlyphDraw {
    std::string mesh;
    float x;
  };
  std::vector<GlyphDraw> RenderGlyphs(CScroller* scroller) {
    Device().ClearCalls();
    scroller->Render();
    std::vector<GlyphDraw> glyphs;
    float x = 0.0f;
    for (const RecordedCall& call : Device().Calls()) {
      if (call.call == "SetMatrix" && call.args[1] == "g_mModel") x = call.Floats()[12];
      if (call.call == "DrawSubset") glyphs.push_back({call.args[0], x});
    }
    return glyphs;
  }

  std::string markers[GlyphCount];
};

TEST_F(Scroller, EveryCharacterOfTheSetHasItsPositionAndEveryOtherByteTheSpace) {
  CScroller* scroller = Start(100.0f);
  ASSERT_EQ(GlyphCount, 94u) << "the list itself: 94 characters";
  for (int byte = 0; byte < 256; ++byte) {
    const char* found = static_cast<const char*>(std::memchr(ScrollCharset, byte, GlyphCount));
    const uint8_t expected = found && byte != 0 ? static_cast<uint8_t>(found - ScrollCharset) : 0;
    EXPECT_EQ(scroller->glyphIndex[static_cast<size_t>(byte)], expected) << byte;
  }
  // The pound sign is one byte in the text, 0xA3, above 127.
  const size_t pound = std::string_view(ScrollText).find('\xA3');
  ASSERT_NE(pound, std::string_view::npos);
  EXPECT_EQ(std::string_view(ScrollText).find("\xC2\xA3"), std::string_view::npos) << "not UTF-8";
  EXPECT_EQ(scroller->glyphIndex[0xA3], kPoundIndex);
  EXPECT_EQ(scroller->GlyphAt(static_cast<int32_t>(pound)), kPoundIndex);
}

TEST_F(Scroller, ACharacterOutsideTheSetIsDrawnAsTheSpace) {
  CScroller* scroller = StartWithMarkers();
  Show(scroller, "A\x01" "B\x80");
  const std::vector<GlyphDraw> glyphs = RenderGlyphs(scroller);
  ASSERT_EQ(glyphs.size(), 4u);
  EXPECT_EQ(glyphs[0].mesh, Marker(scroller, 'A'));
  EXPECT_EQ(glyphs[1].mesh, Marker(scroller, ' '));
  EXPECT_EQ(glyphs[2].mesh, Marker(scroller, 'B'));
  EXPECT_EQ(glyphs[3].mesh, Marker(scroller, ' '));
}

TEST_F(Scroller, LineFillsItsLengthAndWrapsToTheFirstCharacter) {
  CScroller* scroller = StartWithMarkers();
  const std::string_view letters = "ABCDEFGHIJKLMNOP";
  Show(scroller, letters);
  scroller->cursor = 10;
  scroller->scrollOffset = 0.25f;
  const std::vector<GlyphDraw> glyphs = RenderGlyphs(scroller);
  // 20 units a letter: the 13th reaches 256, and is the last.
  ASSERT_EQ(glyphs.size(), 13u);
  for (size_t i = 0; i < glyphs.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(glyphs[i].mesh, Marker(scroller, letters[(10 + i) % letters.size()]));  // K .. P, then A .. G
    EXPECT_EQ(glyphs[i].x, -0.25f * 20.0f + 20.0f * static_cast<float>(i));
  }
}

TEST_F(Scroller, TheBuiltInTextPausesOnItsLeadingSpacesAfterEachRepetition) {
  CScroller* scroller = StartWithMarkers();
  ASSERT_EQ(scroller->textLength, 216);
  scroller->cursor = 215;
  scroller->Update(0.5f);  // one unit: the last character leaves
  EXPECT_EQ(scroller->cursor, 0);
  for (int32_t t = 0; t < 102; ++t) EXPECT_EQ(scroller->GlyphAt(t), 0) << t;
  EXPECT_NE(scroller->GlyphAt(102), 0);
  // A whole line of spaces.
  for (const GlyphDraw& glyph : RenderGlyphs(scroller)) EXPECT_EQ(glyph.mesh, Marker(scroller, ' '));
}

TEST_F(Scroller, ALongFrameRemovesOneCharacterAndKeepsTheRestOfTheOffset) {
  CScroller* scroller = StartWithMarkers();
  scroller->cursor = 102;
  scroller->Update(2.0f);  // four units in one frame
  EXPECT_EQ(scroller->cursor, 103);
  EXPECT_EQ(scroller->scrollOffset, 3.0f);
  EXPECT_EQ(RenderGlyphs(scroller)[0].x, -60.0f) << "the line lags behind";
  // It catches up one character a frame.
  scroller->Update(0.0f);
  scroller->Update(0.0f);
  scroller->Update(0.0f);
  EXPECT_EQ(scroller->cursor, 106);
  EXPECT_EQ(scroller->scrollOffset, 0.0f);
  scroller->Update(0.0f);
  EXPECT_EQ(scroller->cursor, 106) << "an advance above the offset waits";
}

TEST_F(Scroller, LettersWithoutAdvanceDrawTheTextOnceAndStop) {
  CScroller* scroller = StartWithMarkers();
  scroller->glyphAdvances.fill(0.0f);
  const std::vector<GlyphDraw> glyphs = RenderGlyphs(scroller);
  EXPECT_EQ(glyphs.size(), 216u);
  // And the cursor does not run away either: an advance of 0 leaves at once,
  // one character a frame.
  scroller->Update(0.0f);
  EXPECT_EQ(scroller->cursor, 1);
}

TEST_F(Scroller, DrawsFromItsOwnCameraWithDepthAndClockwiseCulling) {
  CScroller* scroller = StartWithMarkers();
  Device().ClearCalls();
  scroller->Render();
  const Vector3& eye = GetCurrentCamera()->GetPosition();
  EXPECT_EQ(eye.x, 0.0f);
  EXPECT_EQ(eye.y, 0.0f);
  EXPECT_EQ(eye.z, 30.0f);
  EXPECT_EQ(Device().GetRenderState(gfx::RenderState::ZEnable), 1u);
  EXPECT_EQ(Device().GetRenderState(gfx::RenderState::ZWriteEnable), 1u);
  EXPECT_EQ(Device().GetRenderState(gfx::RenderState::CullMode), static_cast<uint32_t>(gfx::Cull::CW));
  bool bending = false;
  for (const RecordedCall& call : Device().Calls()) {
    bending |= call.call == "SetTechnique" && call.args[0] == "Data\\Text.fx" && call.args[1] == "RenderSceneThreePasses";
  }
  EXPECT_TRUE(bending);
  // The focal length is the camera's depth range.
  for (const RecordedCall& call : Device().Calls()) {
    if (call.call == "SetFloat" && call.args[1] == "g_fFocalPlaneLength") {
      EXPECT_FLOAT_EQ(call.Floats()[0], GetCurrentCamera()->GetDepthRange());
    }
  }
}

TEST_F(Scroller, LettersComeFromTheFontInTheOrderOfTheSet) {
  if (!text::FindLetterFace()) GTEST_SKIP() << "no heavy condensed face is installed";
  CScroller* scroller = Start(100.0f);
  auto glyph = [&](char c) { return scroller->glyphIndex[static_cast<unsigned char>(c)]; };
  EXPECT_GT(scroller->glyphAdvances[glyph(' ')], 0.0f);
  EXPECT_FALSE(scroller->glyphMeshes[glyph(' ')]) << "a space has no outline";
  EXPECT_GT(scroller->glyphAdvances[glyph('W')], scroller->glyphAdvances[glyph('i')]);
  for (char c : std::string_view("AW8i\xA3~")) {
    EXPECT_TRUE(scroller->glyphMeshes[glyph(c)]) << c;
    EXPECT_GT(scroller->glyphAdvances[glyph(c)], 0.2f) << c;
    EXPECT_LT(scroller->glyphAdvances[glyph(c)], 1.2f) << c << ": about an em at most";
  }
}

}  // namespace
