/*
 * Converts draw combinations to and from single lines of text, and texture properties to short
 * kind strings. Format writes seven tab-separated fields and Parse reads them back in the same
 * order, so a change to one needs the same change in the other. Parse gives nothing at the first
 * field that does not fit.
 */
#include "platform/gfx/draw_combination.h"

#include <charconv>

namespace gfx {
namespace {

// Empty parts are kept: "a,,b" gives three parts and empty text gives one empty part. The parts
// are views into text, which must outlive them.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (true) {
    const size_t end = text.find(separator, start);
    parts.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

// The whole text must be digits of the base, so "12x" fails, as does a value too large for 32
// bits.
bool ToNumber(std::string_view text, uint32_t* value, int base = 10) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), *value, base);
  return error == std::errc{} && end == text.data() + text.size() && !text.empty();
}

bool IsPowerOfTwo(uint32_t n) { return n != 0 && (n & (n - 1)) == 0; }

// The letter a narrow layout adds to a kind.
constexpr char kGreyLetter = 'g';
constexpr char kGreyAlphaLetter = 'a';

}  // namespace

// A mipmapped 256 x 100 Grey texture gives "pnmg"; a 64 x 64 Rgba one without mips gives "pp1".
std::string TextureKind(uint32_t width, uint32_t height, bool mipmapped, TexelLayout layout) {
  std::string kind{IsPowerOfTwo(width) ? 'p' : 'n', IsPowerOfTwo(height) ? 'p' : 'n', mipmapped ? 'm' : '1'};
  if (layout == TexelLayout::Grey) kind += kGreyLetter;
  if (layout == TexelLayout::GreyAlpha) kind += kGreyAlphaLetter;
  return kind;
}

// Rgba adds no letter, so a three-letter kind, or an unknown fourth letter, reads as Rgba.
TexelLayout KindLayout(std::string_view kind) {
  if (kind.size() != 4) return TexelLayout::Rgba;
  if (kind[3] == kGreyLetter) return TexelLayout::Grey;
  if (kind[3] == kGreyAlphaLetter) return TexelLayout::GreyAlpha;
  return TexelLayout::Rgba;
}

std::string DrawCombination::Format() const {
  char states16[16];
  // to_chars writes no terminating zero, so the string is built from its end pointer.
  const auto end = std::to_chars(states16, states16 + sizeof states16, states, 16).ptr;
  std::string line = effect + '\t' + technique + '\t' + std::to_string(pass) + '\t' + std::string(states16, end) +
                     '\t' + std::to_string(stride) + '\t';
  for (size_t i = 0; i < layout.size(); ++i) {
    const VertexElement& e = layout[i];
    if (i) line += ',';
    line += std::to_string(e.offset) + ':' + std::to_string(static_cast<uint32_t>(e.type)) + ':' +
            std::to_string(static_cast<uint32_t>(e.usage)) + ':' + std::to_string(e.usageIndex);
  }
  line += '\t';
  for (size_t i = 0; i < textures.size(); ++i) line += (i ? "," : "") + textures[i];
  return line;
}

std::optional<DrawCombination> DrawCombination::Parse(std::string_view line) {
  const std::vector<std::string_view> fields = Split(line, '\t');
  if (fields.size() != 7 || fields[0].empty() || fields[1].empty()) return std::nullopt;
  DrawCombination c;
  c.effect = fields[0];
  c.technique = fields[1];
  if (!ToNumber(fields[2], &c.pass) || !ToNumber(fields[3], &c.states, 16) || !ToNumber(fields[4], &c.stride))
    return std::nullopt;
  // Splitting an empty field would give one empty element and refuse the line, so an empty layout
  // skips the loop.
  if (!fields[5].empty()) {
    for (std::string_view element : Split(fields[5], ',')) {
      const std::vector<std::string_view> parts = Split(element, ':');
      uint32_t v[4];
      if (parts.size() != 4) return std::nullopt;
      for (size_t i = 0; i < 4; ++i)
        if (!ToNumber(parts[i], &v[i])) return std::nullopt;
      // Checked before the casts, so no number above the Colour or TexCoord enumerators becomes an
      // enum value.
      if (v[1] > static_cast<uint32_t>(VertexType::Colour) || v[2] > static_cast<uint32_t>(VertexUsage::TexCoord))
        return std::nullopt;
      c.layout.push_back({v[0], static_cast<VertexType>(v[1]), static_cast<VertexUsage>(v[2]), v[3]});
    }
  }
  if (!fields[6].empty())
    for (std::string_view kind : Split(fields[6], ',')) c.textures.emplace_back(kind);
  return c;
}

}  // namespace gfx
