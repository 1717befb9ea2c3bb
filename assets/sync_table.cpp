/*
 * Scales one spectrum band into an animation value by a fixed table: for RGBPhase, 0.25 in band
 * 100 times 256 gives 64.
 */
#include "assets/sync_table.h"

#include "assets/music.h"

const SyncEntry SyncTable[SyncTableSize] = {
    {"SYNC_STRIP_CAMERA", 0, 0.0f},
    {"SYNC_RGB_PHASE", 100, 256.0f},
    {"SYNC_OBJECT_WIREFRAME", 100, 32.0f},
};

float SyncValue(const float* spectrum, SyncRow row) {
  const SyncEntry& entry = SyncTable[static_cast<int32_t>(row)];
  return spectrum[entry.band] * entry.scale;
}

float GetSyncValue(SyncRow row) { return SyncValue(GetSpectrum(), row); }
