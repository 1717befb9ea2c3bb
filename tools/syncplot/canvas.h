#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct Rgb {
  uint8_t r, g, b;
};

// An RGB picture to draw a plot on: rectangles, spans and text in a small
// built-in 5 x 7 capital font.
class Canvas {
 public:
  Canvas(int width, int height, Rgb background);

  int Width() const { return width; }
  int Height() const { return height; }
  const std::vector<uint8_t>& Pixels() const { return pixels; }

  // Everything is clipped to the canvas.
  void FillRect(int x, int y, int w, int h, Rgb colour);
  void VerticalSpan(int x, int y0, int y1, Rgb colour);
  void DashedLine(int x0, int x1, int y, Rgb colour);
  // Lower case is drawn in capitals; characters without a glyph as blanks.
  // Each font pixel is `scale` pixels square; gives the x after the text.
  int Text(int x, int y, const std::string& text, Rgb colour, int scale = 2);
  static int TextWidth(const std::string& text, int scale = 2);

 private:
  void Put(int x, int y, Rgb colour);
  int width;
  int height;
  std::vector<uint8_t> pixels;
};
