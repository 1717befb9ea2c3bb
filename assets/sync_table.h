#pragma once
#include <cstdint>

// One row of the SYNC table: a spectrum band and the factor that turns it
// into an animation value.
struct SyncEntry {
  const char* name;
  int32_t band;
  float scale;
};

// The rows by name, in table order.
enum class SyncRow : int32_t {
  StripCamera = 0,      // read by nothing: always 0
  RGBPhase = 1,         // the music's share in the RGB split's strength
  ObjectWireframe = 2,  // the showcase's wireframe sweep
};
constexpr int32_t SyncTableSize = 3;
extern const SyncEntry SyncTable[SyncTableSize];

// spectrum[band] * scale of the row.
float SyncValue(const float* spectrum, SyncRow row);
// The same, of the spectrum of what is heard now.
float GetSyncValue(SyncRow row);
