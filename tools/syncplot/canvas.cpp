/*
 * Rasterises rectangles, spans, dashed lines and glyph text into one row-major buffer of three
 * bytes per pixel. Each shape ends in Put, which drops pixels outside the canvas, so callers may
 * pass coordinates that lie partly off it. Later drawing overwrites earlier without blending,
 * which makes call order the stacking order.
 */
#include "canvas.h"

#include <algorithm>
#include <cctype>

#include "font.h"

namespace {
constexpr int kGlyphWidth = 5;
constexpr int kGlyphHeight = 7;
constexpr int kGlyphAdvance = 6;
}  // namespace

Canvas::Canvas(int width_, int height_, Rgb background)
    : width(width_), height(height_), pixels(static_cast<size_t>(width_) * height_ * 3) {
  FillRect(0, 0, width, height, background);
}

void Canvas::Put(int x, int y, Rgb colour) {
  if (x < 0 || y < 0 || x >= width || y >= height) return;
  uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 3];
  p[0] = colour.r;
  p[1] = colour.g;
  p[2] = colour.b;
}

void Canvas::FillRect(int x, int y, int w, int h, Rgb colour) {
  for (int yy = std::max(y, 0); yy < std::min(y + h, height); ++yy) {
    for (int xx = std::max(x, 0); xx < std::min(x + w, width); ++xx) Put(xx, yy, colour);
  }
}

void Canvas::VerticalSpan(int x, int y0, int y1, Rgb colour) {
  for (int y = std::min(y0, y1); y <= std::max(y0, y1); ++y) Put(x, y, colour);
}

void Canvas::DashedLine(int x0, int x1, int y, Rgb colour) {
  for (int x = x0; x <= x1; ++x) {
    // Five pixels on, three off, counted from x0.
    if ((x - x0) % 8 < 5) Put(x, y, colour);
  }
}

int Canvas::Text(int x, int y, const std::string& text, Rgb colour, int scale) {
  for (char c : text) {
    if (const char* const* rows = GlyphRows(static_cast<char>(std::toupper(static_cast<unsigned char>(c))))) {
      for (int row = 0; row < kGlyphHeight; ++row) {
        for (int column = 0; column < kGlyphWidth; ++column) {
          if (rows[row][column] == '#') FillRect(x + column * scale, y + row * scale, scale, scale, colour);
        }
      }
    }
    x += kGlyphAdvance * scale;
  }
  return x;
}

int Canvas::TextWidth(const std::string& text, int scale) {
  // Leaves out the gap after the last glyph: three characters at scale 2 measure 3 * 6 * 2 - 2 =
  // 34, while Text moves x on by 36.
  return static_cast<int>(text.size()) * kGlyphAdvance * scale - scale;
}
