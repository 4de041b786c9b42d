/*
 * Defines the shared difference list, which is empty at program start.
 */
#include "game/DiffRegion.h"

std::vector<DiffRegion> gDiffRegions;
