/*
 * Draws the live status text, spectrum bars and frame-time graph over the picture. Show passes
 * Content to the picture helper as a callback, and Content reads the demo, the spectrum, the last
 * report and the ring of frame times that AddFrameTime fills. Each Show is to be paired with a
 * Hide, which OverlayOnPicture does by scope.
 */
#include "app/overlay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <span>
#include <utility>

#include "assets/music.h"
#include "assets/sync_table.h"
#include "core/effect_class.h"

namespace {

// The bands shown: the lower half, where the band the sync table reads lies.
constexpr size_t kBandsShown = 256;
// A graph whose top is four frames of 60 Hz shows a stall as a spike.
constexpr float kGraphTopMilliseconds = 4000.0f / 60.0f;
constexpr float kMilliseconds = 1000.0f;

// The band the sync table's rows read (they all read the same one).
size_t SyncBand() { return static_cast<size_t>(SyncTable[static_cast<int32_t>(SyncRow::RGBPhase)].band); }

// Magnitudes on a decibel scale, from the quietest shown (0) to full scale (1).
constexpr float kQuietestDecibels = -90.0f;
// Magnitude 1 is 0 dB and gives 1; 0.001 is -60 dB and gives 1 - 60/90, about 0.33. The 1e-9 floor
// keeps log10 away from zero, so silence comes out as 0.
float Loudness(float magnitude) {
  const float decibels = 20.0f * std::log10(std::max(magnitude, 1e-9f));
  return std::clamp(1.0f - decibels / kQuietestDecibels, 0.0f, 1.0f);
}

// Text beyond 159 characters is cut off by snprintf, not written past the buffer.
std::string Format(const char* format, auto... values) {
  char text[160];
  std::snprintf(text, sizeof text, format, values...);
  return text;
}

}  // namespace

// Looks only at rows before timelineIndex and drops those that have ended. The end is exclusive: a
// row starting at 10 s and lasting 5 s is still listed at 14.9 s but not at 15 s.
std::vector<std::string> ActiveRowLines(const CDemo& demo) {
  std::vector<std::string> lines;
  for (int32_t row = 0; row < demo.timelineIndex && row < static_cast<int32_t>(demo.rows.size()); ++row) {
    const TimelineEntry& entry = demo.rows[static_cast<size_t>(row)];
    if (demo.time >= entry.start + entry.duration) continue;
    lines.push_back(Format("row %2d  %7.3f s + %6.3f s  %2d %s", row, static_cast<double>(entry.start),
                           static_cast<double>(entry.duration), static_cast<int>(entry.id),
                           EffectClassName(entry.id).c_str()));
  }
  return lines;
}

Overlay::Overlay(gfx::Device& device, std::shared_ptr<gfx::Surface> backBuffer)
    : picture(device, std::move(backBuffer)) {}

void Overlay::AddFrameTime(float seconds) {
  timed = true;
  // Overwrites the oldest entry once the ring is full; nextTime then points at the oldest one
  // left.
  frameTimes[nextTime] = seconds * kMilliseconds;
  nextTime = (nextTime + 1) % kFrameTimes;
}

void Overlay::Show(const CDemo& demo, const OverlayFrame& frame) {
  picture.Draw([&] { Content(demo, frame); });
}

void Overlay::Content(const CDemo& demo, const OverlayFrame& frame) {
  picture.Text(Format("timeline %.3f s   frame %ld%s", static_cast<double>(frame.time), frame.frame,
                      frame.paused ? "   paused ('.' steps)" : ""));
  if (!frame.typed.empty()) picture.Warning("restart at " + frame.typed + " s: Enter");
  const std::vector<std::string> rows = ActiveRowLines(demo);
  if (rows.empty()) picture.Text(demo.loading ? "loading" : "no timeline row active");
  for (const std::string& row : rows) picture.Text(row);
  const float* spectrum = GetSpectrum();
  const size_t band = SyncBand();
  // One a line: a narrow window shows them all.
  for (int32_t row = 0; row < SyncTableSize; ++row) {
    picture.Text(Format("%-22s %.3f", SyncTable[row].name,
                        static_cast<double>(SyncValue(spectrum, static_cast<SyncRow>(row)))));
  }
  picture.Text(Format("spectrum, band %zu marked: %.5f", band, static_cast<double>(spectrum[band])));
  std::array<float, kBandsShown> bars;
  for (size_t i = 0; i < kBandsShown; ++i) bars[i] = Loudness(spectrum[i]);
  picture.Bars(bars, band);
  if (timed) {
    // The newest entry lies just before nextTime; adding kFrameTimes first keeps the index from
    // going below zero when nextTime has wrapped to 0.
    const float last = frameTimes[(nextTime + kFrameTimes - 1) % kFrameTimes];
    picture.Text(Format("frame time %.1f ms (the last five seconds)", static_cast<double>(last)));
    picture.Graph(frameTimes, nextTime, kGraphTopMilliseconds);
  }
  if (!lastReport.empty()) picture.Warning(lastReport);
}

// Shows the overlay for the lifetime of this object, the destructor hiding it again on every way
// out of the scope. A null overlay makes both do nothing.
OverlayOnPicture::OverlayOnPicture(Overlay* overlay, const CDemo& demo, const OverlayFrame& frame)
    : overlay(overlay) {
  if (overlay) overlay->Show(demo, frame);
}

OverlayOnPicture::~OverlayOnPicture() {
  if (overlay) overlay->Hide();
}
