#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/mesh_data.h"

// Extruded 3D letters cut from a system font's outlines.
//
// Units: one em of the face is 1.0 (outlines are read unhinted at the
// face's design resolution, so the size a font is asked for changes
// nothing). A letter stands on its baseline at y = 0 with its pen origin at
// x = 0; its front cap lies in the plane z = 0 facing +z, its back cap at
// z = -extrusion facing -z, and the sides join them with outward normals.
// Every triangle is counter-clockwise seen from the side its normal points
// to, so clockwise culling under a right-handed camera on the +z side keeps
// the faces toward it.
namespace text {

// A font file as fontconfig names it.
struct FontFace {
  std::string path;
  int index = 0;       // face within the file
  std::string family;  // the family fontconfig reports for that face
  std::string style;
};

// How the outlines become solids, in ems.
struct GlyphShape {
  float deviation;  // largest distance of a flattened curve from the true one
  float extrusion;  // depth from the front cap to the back cap
};

struct GlyphMesh {
  // Position and normal per vertex (colour opaque white), one subset, a
  // triangle list. No triangles for a letter without an outline (the space)
  // or one that could not be built; the device makes no mesh of that.
  gfx::MeshData mesh;
  // The pen's horizontal advance in ems as the face gives it; 0 when the
  // letter could not be built (the face lacks it or its outline fails).
  float advance = 0;
};

// The face the letters are cut from: "Impact" when installed, else the
// heaviest upright face (bold or heavier) of the first installed family of
// a fixed list of heavy condensed faces. None when no such face exists.
std::optional<FontFace> FindLetterFace();
// The families FindLetterFace looks for, for a message.
std::string LetterFacesLookedFor();

// One entry per byte of characters (Windows-1252), in the same order.
// Empty when the face cannot be opened.
std::vector<GlyphMesh> BuildGlyphMeshes(const FontFace& face, std::string_view characters, const GlyphShape& shape);

// FindLetterFace, then BuildGlyphMeshes; empty, with one line on stderr
// saying what was looked for, when no face is found or it cannot be read.
std::vector<GlyphMesh> BuildLetterMeshes(std::string_view characters, const GlyphShape& shape);

}  // namespace text
