#pragma once
#include <cstdint>

// One row of the SYNC table: a spectrum band and the factor that turns it
// into an animation value.
struct SyncEntry {
  const char* name;
  int32_t band;
  float scale;
};

constexpr int32_t SyncTableSize = 3;
extern const SyncEntry SyncTable[SyncTableSize];

// spectrum[band] * scale of row `index`.
float SyncValue(const float* spectrum, int32_t index);
// The same, of the spectrum of what is heard now.
float GetSyncValue(int32_t index);
