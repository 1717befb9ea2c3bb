/*
 * Lays out the panels top to bottom on one canvas and draws each from the same frames, so a moment
 * sits at the same x in all of them. PlotSyncSeries sums the panel heights before it creates the
 * canvas, then hands each panel and its top edge to one Plotter. Within a panel, Draw fixes the
 * value axis from the peak and paints back to front, because the canvas keeps only the last colour
 * put on a pixel.
 */
#include "plot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr Rgb kBackground{255, 255, 255};
constexpr Rgb kInk{30, 30, 30};
constexpr Rgb kGrid{225, 225, 225};
constexpr Rgb kRawValue{150, 150, 150};
constexpr Rgb kRgbSpan{255, 222, 222};
constexpr Rgb kRgbStrength{205, 30, 30};
constexpr Rgb kWireSpan{220, 230, 255};
constexpr Rgb kWireSweep{30, 70, 200};
constexpr Rgb kThreshold{240, 140, 0};

constexpr int kLeft = 80;
constexpr int kRight = 20;
constexpr int kHeader = 44;
constexpr int kPanelGap = 58;  // title above, time labels below

std::string Number(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3g", v + 0.0);  // no "-0"
  return text;
}

// A round top for the axis: 1, 2 or 5 times a power of ten steps, at most
// five of them.
double NiceTop(double max, double* step) {
  // The logarithm below needs a positive value, so a flat zero row gets an axis of 0 to 1.
  if (max <= 0.0) {
    *step = 1.0;
    return 1.0;
  }
  // Starts at the power of ten at or below max / 5, then widens the step until five fit. For 37
  // the magnitude is 1; steps 1, 2 and 5 give 37, 18.5 and 7.4 intervals, 10 gives 3.7, so the top
  // is 40.
  double magnitude = std::pow(10.0, std::floor(std::log10(max / 5)));
  for (double m : {1.0, 2.0, 5.0, 10.0}) {
    *step = m * magnitude;
    if (max / *step <= 5.0) break;
  }
  return std::ceil(max / *step) * *step;
}

// What one panel shows: the value of SYNC row `row`, and, in strong ink,
// the part of it the picture uses.
struct Panel {
  int row;
  std::string title;
  int height;
  Rgb span;
  Rgb strong;
  bool (*alive)(const SyncFrame&);
  float (*used)(const SyncFrame&);  // null: nothing reads this row
  double minTop;                    // keeps a threshold in view
  double threshold;                 // 0: none
  std::string thresholdNote;
};

class Plotter {
 public:
  // Needs frames in time order with the last later than the first, since Column divides by t1 -
  // t0. Both arguments are held by reference and must outlive the plotter.
  Plotter(const std::vector<SyncFrame>& frames_, Canvas& canvas_)
      : frames(frames_), canvas(canvas_), plotWidth(canvas_.Width() - kLeft - kRight) {
    t0 = frames.front().timelineTime;
    t1 = frames.back().timelineTime;
  }

  int Column(double timelineTime) const {
    return static_cast<int>(std::floor((timelineTime - t0) / (t1 - t0) * (plotWidth - 1)));
  }

  void Draw(const Panel& panel, int top) {
    canvas.Text(kLeft, top - 22, panel.title, kInk);
    double peak = 0.0;
    for (const SyncFrame& f : frames) peak = std::max<double>(peak, f.values[panel.row]);
    double step = 0.0;
    double yTop = std::max(NiceTop(peak, &step), panel.minTop);
    // Canvas y grows downwards, so 0 lands on the panel's bottom row and yTop on its top row. With
    // height 260 and yTop 1, 0.5 rounds to 130 rows above the bottom, top + 129.
    auto y = [&](double v) { return top + panel.height - 1 - static_cast<int>(std::lround(v / yTop * (panel.height - 1))); };

    for (const SyncFrame& f : frames) {
      // Shading goes first so that grid, threshold and curves stay visible over it.
      if (panel.alive && panel.alive(f)) canvas.VerticalSpan(kLeft + Column(f.timelineTime), top, top + panel.height - 1, panel.span);
    }
    // The half step of slack keeps the top line when repeated adding rounds v slightly above yTop.
    for (double v = 0.0; v <= yTop + step / 2; v += step) {
      canvas.DashedLine(kLeft, kLeft + plotWidth - 1, y(v), kGrid);
      std::string label = Number(v);
      canvas.Text(kLeft - 8 - Canvas::TextWidth(label), y(v) - 7, label, kInk);
    }
    // Begins at the first multiple of ten inside the range; a start of -2.66 gives -0, which
    // Number prints as 0.
    for (double t = std::ceil(t0 / 10) * 10; t <= t1; t += 10) {
      int x = kLeft + Column(t);
      canvas.VerticalSpan(x, top, top + panel.height - 1, kGrid);
      std::string label = Number(t);
      canvas.Text(x - Canvas::TextWidth(label) / 2, top + panel.height + 6, label, kInk);
    }
    if (panel.threshold > 0.0) {
      canvas.DashedLine(kLeft, kLeft + plotWidth - 1, y(panel.threshold), kThreshold);
      canvas.Text(kLeft + plotWidth - Canvas::TextWidth(panel.thresholdNote) - 4, y(panel.threshold) - 18,
                  panel.thresholdNote, kThreshold);
    }
    // Many frames share a column: draw each column's range of values.
    DrawEnvelope(y, [&](const SyncFrame& f) { return f.values[panel.row]; }, kRawValue);
    if (panel.used) DrawEnvelope(y, panel.used, panel.strong);
    canvas.VerticalSpan(kLeft - 1, top, top + panel.height - 1, kInk);
    canvas.FillRect(kLeft - 1, top + panel.height - 1, plotWidth + 1, 1, kInk);
  }

 private:
  // Draws one vertical span per column from its lowest to its highest value: 0.2, 0.7 and 0.4 in
  // one column become a span from 0.2 to 0.7, so a short peak survives. A change of column ends
  // the run, which is why the frames must be in time order.
  template <typename Y, typename Value>
  void DrawEnvelope(Y y, Value value, Rgb colour) {
    int column = -1;
    float low = 0.0f;
    float high = 0.0f;
    auto flush = [&] {
      if (column >= 0) canvas.VerticalSpan(kLeft + column, y(low), y(high), colour);
    };
    for (const SyncFrame& f : frames) {
      int c = Column(f.timelineTime);
      float v = value(f);
      if (c != column) {
        flush();
        column = c;
        low = high = v;
      } else {
        low = std::min(low, v);
        high = std::max(high, v);
      }
    }
    // No later column follows to trigger the last one's drawing.
    flush();
  }

  const std::vector<SyncFrame>& frames;
  Canvas& canvas;
  int plotWidth;
  double t0 = 0.0;
  double t1 = 1.0;
};

}  // namespace

Canvas PlotSyncSeries(const std::vector<SyncFrame>& frames, const std::string& title, int width) {
  const Panel panels[] = {
      {1, "SYNC_RGB_PHASE = BAND 100 X 256   RED: RGB SPLIT STRENGTH (X EASED SWITCH), SHADED: CRGBSPLIT ALIVE", 260,
       kRgbSpan, kRgbStrength, [](const SyncFrame& f) { return f.rgbSplitOn; },
       [](const SyncFrame& f) { return f.rgbSplitScale; }, 0.0, 0.0, ""},
      {2, "SYNC_OBJECT_WIREFRAME = BAND 100 X 32   BLUE: WIREFRAME SWEEP, SHADED: CWIREFRAME ALIVE", 260, kWireSpan,
       kWireSweep, [](const SyncFrame& f) { return f.wireframeOverlay; },
       [](const SyncFrame& f) { return f.wireframeOverlay ? f.values[2] : 0.0f; }, 1.0, 0.5, "ABOVE 0.5: FLAT GREY"},
      {0, "SYNC_STRIP_CAMERA = BAND 0 X 0   (READ BY NOTHING)", 60, kBackground, kInk, nullptr, nullptr, 0.0, 0.0, ""},
  };
  // Must match the steps of top below: 44 + 318 + 318 + 118 + 30 = 828, with panels starting at
  // 82, 400 and 718.
  int height = kHeader;
  for (const Panel& panel : panels) height += kPanelGap + panel.height;
  height += 30;
  Canvas canvas(width, height, kBackground);
  canvas.Text(kLeft, 14, title, kInk);
  Plotter plotter(frames, canvas);
  int top = kHeader + kPanelGap - 20;
  for (const Panel& panel : panels) {
    plotter.Draw(panel, top);
    top += panel.height + kPanelGap;
  }
  canvas.Text(kLeft, height - 24, "TIMELINE SECONDS", kInk);
  return canvas;
}
