#include <fontconfig/fontconfig.h>

#include <memory>
#include <string>

#include "platform/text/glyph_meshes.h"

namespace text {
namespace {

// The letters were designed around Impact; where it is missing, a heavy
// condensed face with lowercase from the fonts the set-up installs.
struct Candidate {
  const char* family;
  int lightestWeight;  // fontconfig weight
};
constexpr Candidate kLetterFaces[] = {
    {"Impact", FC_WEIGHT_THIN},  // heavy whatever weight it declares
    {"Roboto Condensed", FC_WEIGHT_BOLD},
    {"Open Sans Condensed", FC_WEIGHT_BOLD},
    {"Liberation Sans Narrow", FC_WEIGHT_BOLD},
    {"Yanone Kaffeesatz", FC_WEIGHT_BOLD},
};

using Config = std::unique_ptr<FcConfig, decltype(&FcConfigDestroy)>;
using Pattern = std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)>;
using ObjectSet = std::unique_ptr<FcObjectSet, decltype(&FcObjectSetDestroy)>;
using FontSet = std::unique_ptr<FcFontSet, decltype(&FcFontSetDestroy)>;

std::string StringOf(FcPattern* font, const char* object) {
  FcChar8* value = nullptr;
  return FcPatternGetString(font, object, 0, &value) == FcResultMatch ? reinterpret_cast<const char*>(value) : "";
}

int IntOf(FcPattern* font, const char* object, int otherwise) {
  int value = otherwise;
  FcPatternGetInteger(font, object, 0, &value);
  return value;
}

// The family's heaviest upright face at or above the candidate's weight.
// Listing filters on the family itself: matching would offer a substitute
// under another name.
std::optional<FontFace> HeaviestUpright(FcConfig* config, const Candidate& candidate) {
  Pattern pattern(FcPatternCreate(), FcPatternDestroy);
  ObjectSet objects(FcObjectSetBuild(FC_FILE, FC_INDEX, FC_STYLE, FC_WEIGHT, FC_SLANT, nullptr), FcObjectSetDestroy);
  if (!pattern || !objects) return std::nullopt;
  FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(candidate.family));
  FontSet fonts(FcFontList(config, pattern.get(), objects.get()), FcFontSetDestroy);
  if (!fonts) return std::nullopt;

  std::optional<FontFace> best;
  int bestWeight = 0;
  for (int i = 0; i < fonts->nfont; ++i) {
    FcPattern* font = fonts->fonts[i];
    const int weight = IntOf(font, FC_WEIGHT, 0);
    if (IntOf(font, FC_SLANT, FC_SLANT_ROMAN) != FC_SLANT_ROMAN || weight < candidate.lightestWeight) continue;
    FontFace face{StringOf(font, FC_FILE), IntOf(font, FC_INDEX, 0), candidate.family, StringOf(font, FC_STYLE)};
    if (face.path.empty()) continue;
    // The list comes in no fixed order: the path decides between equals.
    if (!best || weight > bestWeight || (weight == bestWeight && face.path < best->path)) {
      best = std::move(face);
      bestWeight = weight;
    }
  }
  return best;
}

}  // namespace

std::string LetterFacesLookedFor() {
  std::string names;
  for (const Candidate& candidate : kLetterFaces) names += (names.empty() ? "" : ", ") + std::string(candidate.family);
  return names + " (bold or heavier)";
}

std::optional<FontFace> FindLetterFace() {
  Config config(FcInitLoadConfigAndFonts(), FcConfigDestroy);
  if (!config) return std::nullopt;
  for (const Candidate& candidate : kLetterFaces)
    if (std::optional<FontFace> face = HeaviestUpright(config.get(), candidate)) return face;
  return std::nullopt;
}

}  // namespace text
