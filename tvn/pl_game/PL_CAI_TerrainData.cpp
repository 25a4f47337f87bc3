/*
 * Defines the shared pointer to the region map, null at program start, so callers test it before
 * asking for a region.
 */
#include "PL_CAI_TerrainData.h"

PL_CAI_TerrainData* PL_CAI_TerrainData::ourInstance = nullptr;
