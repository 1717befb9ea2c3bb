// Writes a small seed corpus for xfile_fuzz into the folder given: one
// scene with every object the reader knows, in every encoding.
#include <cstdio>
#include <string>

#include "tests/support/formats/xfile_writer.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_xfile_seeds FOLDER\n");
    return 2;
  }
  xwrite::Mesh cube = xwrite::Cube("cube");
  // The cube carries a vertex colour, a material list with one textured entry and one left at its
  // defaults, and face materials that index those two entries.
  cube.colours = {{0, {1, 0, 0, 1}}};
  cube.materialList = true;
  cube.materials = {{{1, 0, 0, 1}, 4, {1, 1, 1}, {0, 0, 0}, "red.png"}, {}};
  cube.faceMaterials = {0, 1};
  xwrite::Mesh fan;
  fan.positions = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 1}, {0, 2, 0}};
  // One face with five corners, 0 to 4, indexes all five positions; the fourth lies at z = 1, so
  // the polygon is not flat.
  fan.faces = {{0, 1, 2, 3, 4}};
  xwrite::Scene scene;
  scene.templates = true;
  scene.unknownObjects = true;
  scene.frames = {{"outer", xwrite::RotationZ90(), {cube}, {{"inner", xwrite::Translation(1, 2, 3), {fan}, {}}}}};
  const struct {
    const char* name;
    xwrite::Encoding encoding;
  } seeds[] = {{"text.x", xwrite::Encoding::Text},           {"binary.x", xwrite::Encoding::Binary},
               {"binary64.x", xwrite::Encoding::Binary64},   {"mszip.x", xwrite::Encoding::Compressed},
               {"mszip_text.x", xwrite::Encoding::CompressedText}};
  for (const auto& seed : seeds) {
    std::vector<uint8_t> bytes = xwrite::Write(scene, seed.encoding, {256});
    std::string path = std::string(argv[1]) + "/" + seed.name;
    FILE* f = std::fopen(path.c_str(), "wb");
    // The folder must already exist, since fopen does not create one. The first failure ends the
    // run with 1, and seeds written before it stay.
    if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) return 1;
    std::fclose(f);
  }
  return 0;
}
