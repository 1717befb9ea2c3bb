/*
 * Turns each byte of a string into a solid letter cut from a font file. BuildLetterMeshes finds
 * the face and hands it to BuildGlyphMeshes, which opens it with FreeType and calls BuildOne per
 * byte for outline, cap and extrusion in turn. A letter that fails leaves an empty entry, while a
 * face that cannot be opened leaves the whole result empty.
 */
#include "platform/text/glyph_meshes.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <memory>

#include "platform/os/report.h"
#include "platform/text/cap_tessellation.h"
#include "platform/text/glyph_extrusion.h"
#include "platform/text/glyph_outline.h"

namespace text {
namespace {

constexpr char32_t kNoCharacter = 0;

// Windows-1252 agrees with Unicode outside 0x80 - 0x9F; five of those
// bytes name no character.
char32_t FromWindows1252(unsigned char byte) {
  static constexpr char32_t kHigh[32] = {
      0x20AC, kNoCharacter, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
      0x2039, 0x0152, kNoCharacter, 0x017D, kNoCharacter, kNoCharacter, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
      0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, kNoCharacter, 0x017E, 0x0178};
  // Byte 0x85 reads kHigh[5], which is 0x2026, while 0x41 and 0xE9 pass through unchanged.
  return byte >= 0x80 && byte < 0xA0 ? kHigh[byte - 0x80] : byte;
}

GlyphMesh BuildOne(FT_Face face, char32_t character, const GlyphShape& shape) {
  // A zero byte in the string ends here too, as it maps to the same value.
  if (character == kNoCharacter) return {};
  const std::optional<GlyphOutline> outline = LoadGlyphOutline(face, character, shape.deviation);
  if (!outline) return {};
  const std::optional<CapTriangles> cap = TessellateCap(outline->contours);
  if (!cap) return {};
  // A space comes this far with no contours: its mesh has no triangles, but its advance is kept.
  return {ExtrudeGlyph(outline->contours, *cap, shape.extrusion), static_cast<float>(outline->advance)};
}

}  // namespace

std::vector<GlyphMesh> BuildGlyphMeshes(const FontFace& face, std::string_view characters, const GlyphShape& shape) {
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) return {};
  std::unique_ptr<FT_LibraryRec_, decltype(&FT_Done_FreeType)> libraryOwner(library, FT_Done_FreeType);
  FT_Face ftFace = nullptr;
  if (FT_New_Face(library, face.path.c_str(), face.index, &ftFace) != 0) return {};
  // Declared after libraryOwner so that it is destroyed first: FT_Done_FreeType frees the
  // library's faces too, and the face must not be released after that.
  std::unique_ptr<FT_FaceRec_, decltype(&FT_Done_Face)> faceOwner(ftFace, FT_Done_Face);

  std::vector<GlyphMesh> meshes;
  meshes.reserve(characters.size());
  // Pushing failed letters as well keeps meshes[i] in step with characters[i].
  for (char c : characters) meshes.push_back(BuildOne(ftFace, FromWindows1252(static_cast<unsigned char>(c)), shape));
  return meshes;
}

std::vector<GlyphMesh> BuildLetterMeshes(std::string_view characters, const GlyphShape& shape) {
  // Without letters the scroller has nothing to draw: the user should know
  // what to install rather than wonder at an empty screen.
  const std::optional<FontFace> face = FindLetterFace();
  if (!face) {
    os::ReportOnce("no font for the scroller's letters: none of " + LetterFacesLookedFor() +
               " is installed; the scroller draws nothing");
    return {};
  }
  std::vector<GlyphMesh> meshes = BuildGlyphMeshes(*face, characters, shape);
  if (meshes.empty())
    os::ReportOnce("no font for the scroller's letters: " + face->path + " (" + face->family +
               ") cannot be read; the scroller draws nothing");
  return meshes;
}

}  // namespace text
