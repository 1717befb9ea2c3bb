#pragma once
#include <string>
#include <vector>

#include "canvas.h"
#include "sync_series.h"

// The three SYNC values over timeline time, one panel each, with the spans
// in which the effect that reads a value is alive shaded behind it.
Canvas PlotSyncSeries(const std::vector<SyncFrame>& frames, const std::string& title, int width);
