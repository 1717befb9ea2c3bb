#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "core/effect.h"

class CMesh;

// The characters that have letters, in glyph index order. Bytes are
// Windows-1252: the pound sign is the single byte 0xA3.
inline constexpr char ScrollCharset[] =
    " ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-=!\"\xA3"
    "$%^&*()_+|<>,./?:;@'~#{[}]";
// Every table is sized from the list itself, never past its last character.
inline constexpr size_t GlyphCount = sizeof(ScrollCharset) - 1;

// Shown in a loop; the long run of spaces is the pause between repetitions.
inline constexpr char ScrollText[] =
    "                                                                                                      "
    ".......Test scroll message 01234567890 !\"\xA3"
    "$%^&*()_+{}[]:;@'#~<,>.?/ Squiggle squiggle snakey scrolly!!! :D .......";
static_assert(sizeof(ScrollText) - 1 == 216);

inline constexpr float ScrollSpeed = 2.0f;  // font units per second
inline constexpr float GlyphScale = 20.0f;  // world units per font unit
inline constexpr float LineLength = 256.0f;  // world units the bending program lays the line along

// A line of extruded letters that moves right to left through the view
// while the text program bends it into an arch with a wave. The letters
// are built once, from a heavy condensed system font.
class CScroller : public CEffect {
 public:
  CScroller();
  ~CScroller() override;
  void Update(float dt) override;
  void Render() override;

  // Glyph index of the character at position t of the text; 0 (the space)
  // for a byte outside the set.
  uint8_t GlyphAt(int32_t t) const;
  // The position after t, back to the first character after the last.
  int32_t Next(int32_t t) const;

  // None where the letter has no outline or could not be built; such a
  // letter is not drawn but its advance still moves the pen.
  std::array<std::unique_ptr<CMesh>, GlyphCount> glyphMeshes;
  // In font units; 0 for a letter the font could not give.
  std::array<float, GlyphCount> glyphAdvances{};
  std::array<uint8_t, 256> glyphIndex{};
  // The text shown, ScrollText with its bytes as they stand, and its length.
  std::string_view text{ScrollText, sizeof(ScrollText) - 1};
  int32_t textLength = static_cast<int32_t>(text.size());
  int32_t cursor = 0;  // the character drawn first, at the left end
  float scrollOffset = 0.0f;  // font units the first character has moved out to the left
};
