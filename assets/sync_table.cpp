#include "assets/sync_table.h"

#include "assets/music.h"

const SyncEntry SyncTable[SyncTableSize] = {
    {"SYNC_STRIP_CAMERA", 0, 0.0f},        // read by nothing: always 0
    {"SYNC_RGB_PHASE", 100, 256.0f},       // strength of the RGB split
    {"SYNC_OBJECT_WIREFRAME", 100, 32.0f}, // the showcase's wireframe sweep
};

float SyncValue(const float* spectrum, int32_t index) {
  return spectrum[SyncTable[index].band] * SyncTable[index].scale;
}

float GetSyncValue(int32_t index) { return SyncValue(GetSpectrum(), index); }
